#pragma once
// The automaton's containment tree: a cube of 6 faces, each of 2x2 panels,
// each of 2x2 cells. The tree and every neighbour list are complete when the
// cube's constructor returns and never change shape afterwards.
//
// Settings that every cell holds (the rules, Use1ForMissing, ShowNumbers)
// are written at the cube and handed down. Index accessors give null for an
// index out of range; setters do nothing then.
//
// "Count 8" (UseCount8, off by default) lets rule entries with a count of 8
// take effect. A TRule has no room for them: the cube reads them from its
// rule strings ("0,8,1" a birth at 8, "1,8,0" a death at 8) whenever one is
// written and hands them down to every cell beside the rule (Count8Green and
// Count8Red, the rule-number bits BirthAt8Bit and DeathAt8Bit). Writing
// RuleGreen or RuleRed leaves them; SetCount8Green and SetCount8Red write
// them alone. With the option off a count of 8 keeps both layers, whatever
// the rule strings say.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/cube/cube_cell.h"
#include "engine/geometry/cube_geometry.h"
#include "engine/cube/cube_history.h"
#include "engine/geometry/rect.h"
#include "engine/rules/rule.h"

namespace tevix {

class TCubeFace;
class TCubeLife;

// Called with the cube as sender; answers the background image's file name,
// or the empty text for none.
using TOnGetbackgroundName = std::function<std::string(TCubeLife* aSender)>;

class TCubePanel {
 public:
  TCubePanel(TCubeFace* aParent, int aFace, int aPanel);
  ~TCubePanel();
  TCubePanel(const TCubePanel&) = delete;
  TCubePanel& operator=(const TCubePanel&) = delete;

  [[nodiscard]] TCubeCell* Cell(int aCell) const { return GetCell(aCell); }
  [[nodiscard]] TCubeCell* GetCell(int aCell) const;
  // Copies only the Alive value of aValue into cell aCell.
  void SetCell(int aCell, const TCubeCell* aValue);

  [[nodiscard]] TRule RuleGreen() const { return FCells[0]->RuleGreen(); }
  void SetRuleGreen(const TRule& aValue);
  [[nodiscard]] TRule RuleRed() const { return FCells[0]->RuleRed(); }
  void SetRuleRed(const TRule& aValue);
  void SetUse1ForMissing(bool aValue);
  [[nodiscard]] bool ShowNumbers() const { return FShowNumbers; }
  void SetShowNumbers(bool aValue);

  [[nodiscard]] int Face() const { return FFace; }
  [[nodiscard]] int Panel() const { return FPanel; }
  [[nodiscard]] TCubeFace* Parent() const { return FPArent; }

  [[nodiscard]] std::string State() const;
  void SetState(std::string_view aValue);

  void Process(bool UseRed);
  void Proceed();
  void Clear();

  [[nodiscard]] std::string Dump() const;
  [[nodiscard]] std::string GetBackgroundName() const;
  [[nodiscard]] TCubeCell* MouseToCell(int anX, int anY, const TRect& aBounds) const;

 private:
  void ConnectCells();

  TCubeFace* FPArent;  // not owned
  std::array<std::unique_ptr<TCubeCell>, CellsPerPanel> FCells;
  int FFace;
  int FPanel;
  bool FShowNumbers = false;
};

class TCubeFace {
 public:
  TCubeFace(TCubeLife* aParent, int aFace);
  ~TCubeFace();
  TCubeFace(const TCubeFace&) = delete;
  TCubeFace& operator=(const TCubeFace&) = delete;

  [[nodiscard]] TCubePanel* Panel(int aPanel) const { return GetPanel(aPanel); }
  [[nodiscard]] TCubePanel* GetPanel(int aPanel) const;
  void SetPanel(int aPanel, const TCubePanel* aValue);
  [[nodiscard]] TCubeCell* Cell(int aPanel, int aCell) const { return GetCell(aPanel, aCell); }
  [[nodiscard]] TCubeCell* GetCell(int aPanel, int aCell) const;
  void SetCell(int aPanel, int aCell, const TCubeCell* aValue);

  [[nodiscard]] TRule RuleGreen() const { return FPanels[0]->RuleGreen(); }
  void SetRuleGreen(const TRule& aValue);
  [[nodiscard]] TRule RuleRed() const { return FPanels[0]->RuleRed(); }
  void SetRuleRed(const TRule& aValue);
  void SetUse1ForMissing(bool aValue);
  [[nodiscard]] bool ShowNumbers() const { return FShowNumbers; }
  void SetShowNumbers(bool aValue);

  [[nodiscard]] int Face() const { return FFace; }
  [[nodiscard]] TCubeLife* Parent() const { return FParent; }

  [[nodiscard]] std::string State() const;
  void SetState(std::string_view aValue);

  void Process(bool UseRed);
  void Proceed();
  void Clear();

  [[nodiscard]] std::string Dump() const;
  [[nodiscard]] std::string GetBackgroundName() const;
  [[nodiscard]] TCubeCell* MouseToCell(int anX, int anY, const TRect& aBounds) const;

 private:
  void ConnectPanels();

  TCubeLife* FParent;  // not owned
  std::array<std::unique_ptr<TCubePanel>, PanelsPerFace> FPanels;
  int FFace;
  bool FShowNumbers = false;
};

class TCubeLife {
 public:
  explicit TCubeLife(int aHistorySize);
  ~TCubeLife();
  TCubeLife(const TCubeLife&) = delete;
  TCubeLife& operator=(const TCubeLife&) = delete;

  [[nodiscard]] TCubeFace* Face(int aFace) const { return GetFace(aFace); }
  [[nodiscard]] TCubeFace* GetFace(int aFace) const;
  void SetFace(int aFace, const TCubeFace* aValue);
  [[nodiscard]] TCubePanel* Panel(int aFace, int aPanel) const { return GetPanel(aFace, aPanel); }
  [[nodiscard]] TCubePanel* GetPanel(int aFace, int aPanel) const;
  void SetPanel(int aFace, int aPanel, const TCubePanel* aValue);
  [[nodiscard]] TCubeCell* Cell(int aFace, int aPanel, int aCell) const {
    return GetCell(aFace, aPanel, aCell);
  }
  [[nodiscard]] TCubeCell* GetCell(int aFace, int aPanel, int aCell) const;
  void SetCell(int aFace, int aPanel, int aCell, const TCubeCell* aValue);

  [[nodiscard]] int FaceCount() const { return FaceCountOfCube; }
  [[nodiscard]] int PanelCount(int aFace) const { return GetPanelCount(aFace); }
  [[nodiscard]] int CellCount(int aFace, int aPanel) const { return GetCellCount(aFace, aPanel); }
  [[nodiscard]] int GetPanelCount(int /*aFace*/) const { return PanelsPerFace; }
  [[nodiscard]] int GetCellCount(int /*aFace*/, int /*aPanel*/) const { return CellsPerPanel; }

  [[nodiscard]] TRule RuleGreen() const { return FFaces[0]->RuleGreen(); }
  void SetRuleGreen(const TRule& aValue);
  [[nodiscard]] TRule RuleRed() const { return FFaces[0]->RuleRed(); }
  void SetRuleRed(const TRule& aValue);
  // Stores the text as given, parses it and hands the rule down, every time.
  [[nodiscard]] const std::string& RuleStrGreen() const { return FRuleStrGreen; }
  void SetRuleStrGreen(const std::string& aValue);
  [[nodiscard]] const std::string& RuleStrRed() const { return FRuleStrRed; }
  void SetRuleStrRed(const std::string& aValue);

  // The count-8 entries as cell (0, 0, 0) holds them; written to every cell.
  [[nodiscard]] TRuleNumber Count8Green() const;
  void SetCount8Green(TRuleNumber aValue);
  [[nodiscard]] TRuleNumber Count8Red() const;
  void SetCount8Red(TRuleNumber aValue);
  [[nodiscard]] bool UseCount8() const { return FUseCount8; }
  // Compared, stored and handed down to every cell, as Use1ForMissing is.
  void SetUseCount8(bool aValue);

  [[nodiscard]] bool UseRedRule() const { return FUseRedRule; }
  void SetUseRedRule(bool aValue) { FUseRedRule = aValue; }
  [[nodiscard]] bool Use1ForMissing() const { return FUse1ForMissing; }
  void SetUse1ForMissing(bool aValue);
  [[nodiscard]] bool ShowNumbers() const { return FShowNumbers; }
  void SetShowNumbers(bool aValue);

  [[nodiscard]] int HistoryCount() const { return FHistory ? FHistory->FillCount() : 0; }

  // The living cells as "f,p,c" items joined by ";", in address order.
  [[nodiscard]] std::string Pattern() const;
  // Clears both layers of every cell, then makes alive each valid item.
  void SetPattern(std::string_view aValue);
  [[nodiscard]] std::string State() const;
  void SetState(std::string_view aValue);

  [[nodiscard]] const TOnGetbackgroundName& OnGetbackgroundName() const { return FOnGetBackgroundName; }
  void SetOnGetbackgroundName(TOnGetbackgroundName aValue) { FOnGetBackgroundName = std::move(aValue); }
  [[nodiscard]] std::string GetBackgroundName();

  // One synchronous generation; the pattern from before it goes into the history.
  void Process();
  void Clear();
  // Restores the green layer from before the latest recorded step; red is cleared.
  void Unprocess();
  void ResetHistory();

  [[nodiscard]] std::string Dump() const;

  // A missing file is no error; anything else that cannot be read as a plain
  // file of at most 16 MB (a folder, a pipe, a device, a link loop, ...) or
  // cannot be written throws std::system_error naming the file and the
  // reason. Saving goes through a temporary file, so the old file survives a
  // failed save. Both are defined with the file formats
  // (formats/files/pattern_file.cpp): link tevix_formats to call them.
  void LoadPattern(const std::string& aFileName);
  void SavePattern(const std::string& aFileName) const;

  [[nodiscard]] TCubeCell* MouseToFaceCell(int aFace, int anX, int anY, const TRect& aBounds) const;
  // The cell under the point in the cross net painted into aBounds.
  [[nodiscard]] TCubeCell* MouseToCell(int anX, int anY, const TRect& aBounds) const;

 private:
  void ConnectFaces();
  template <typename Visit>
  void ForEachCell(Visit aVisit);

  std::array<std::unique_ptr<TCubeFace>, FaceCountOfCube> FFaces;
  std::string FRuleStrGreen;
  std::string FRuleStrRed;
  std::unique_ptr<TCubeHistory> FHistory;
  bool FUseRedRule = false;
  bool FUse1ForMissing = false;
  bool FUseCount8 = false;
  bool FShowNumbers = false;
  TOnGetbackgroundName FOnGetBackgroundName;
};

}  // namespace tevix
