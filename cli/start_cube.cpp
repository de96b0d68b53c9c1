#include "cli/start_cube.h"

#include "engine/cube/cube_state.h"

namespace tevix::cli {

TStartCube::TStartCube(std::unique_ptr<TCubeLife> aTree, std::unique_ptr<TCubeWorld> aWorld)
    : FTree(std::move(aTree)), FWorld(std::move(aWorld)) {}

void TStartCube::Process() {
  ++FGeneration;
  if (FWorld)
    FWorld->Process();
  else
    FTree->Process();
}

void TStartCube::Unprocess() {
  // An undo with nothing recorded changes nothing.
  if (HistoryCount() > 0) --FGeneration;
  if (FWorld)
    FWorld->Unprocess();
  else
    FTree->Unprocess();
}

int TStartCube::HistoryCount() const { return FWorld ? FWorld->HistoryCount() : FTree->HistoryCount(); }

TCubeGrid TStartCube::Grid() const { return FWorld ? FWorld->Grid() : GridFromState(StateOf(*FTree)); }

std::int64_t TStartCube::GreenCount() const { return FWorld ? FWorld->GreenCount() : StateOf(*FTree).GreenCount(); }

std::int64_t TStartCube::RedCount() const { return FWorld ? FWorld->RedCount() : StateOf(*FTree).RedCount(); }

}  // namespace tevix::cli
