#pragma once
// What loading a census entry into the cube means: the census's rules and
// options (the entry's rule on the census's layer, the other rule, the
// options, the cube's size) and the state of its cycle that its first soup
// reaches first (EntryCycleState), as one undo snapshot, with the line the
// status line tells; or, for an object line, the object alone.

#include <QString>

#include "engine/surveys/census.h"
#include "formats/settings/cube_snapshot.h"

namespace tevix {

struct TCensusChoice {
  TCubeSnapshot Snapshot;  // its generations: the soup's, where its cycle starts
  QString Note;
};

// Runs the entry's first soup to its cycle; throws std::invalid_argument
// as EntryCycleState does.
[[nodiscard]] TCensusChoice CensusChoice(const TCensusSetup& aSetup, const TCensusEntry& anEntry);

// The census's rules and options and the cube of its size with an object
// line's object alone (ObjectAloneGrid: a plane object in the middle of face
// 0), at generation 0; throws std::invalid_argument for the line of soups
// left unnamed and a code that does not read.
[[nodiscard]] TCensusChoice ObjectChoice(const TCensusSetup& aSetup, const TObjectEntry& anObject);

}  // namespace tevix
