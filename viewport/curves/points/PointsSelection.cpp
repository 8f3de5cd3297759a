// The points collection's selection: the rules of the Shift and Ctrl keys for point and rectangle
// picks, the selected flags kept equal to the ordered selection, and "SelectPoint".
#include <algorithm>
#include <string>

#include "Mirevo/ViewportEvent3D.h"
#include "curves/points/PointsCollection.h"
#include "curves/points/SelectionLists.h"

namespace Mirevo {

using namespace Varnoth;

namespace {

// The distance a press must travel before it counts as a drag, which UpdateSelection hands to the
// collection.
constexpr float kSelectionDragThreshold = 10.0f;

}  // namespace

void CPointsCollection::UpdateSelection(std::uint16_t keyFlags, PickKind kind) {
  // Set before the keys are looked at, so it holds even when the pick leaves the selection as it
  // was.
  m_fDragThreshold = kSelectionDragThreshold;
  const bool rectangle = kind == PickKind::eRectangle;
  bool changed = false;
  // Shift is tested first, so with Shift and Ctrl both down the pick appends.
  if ((keyFlags & kKeyFlagShift) != 0) {
    changed = rectangle ? AddRectangleHits() : AddHits();
  } else if ((keyFlags & kKeyFlagControl) != 0) {
    changed = rectangle ? ToggleRectangleHits() : ToggleHits();
  } else {
    changed = ReplaceByHits();
  }
  // The flag decides whether to recolour and notify. It is not a comparison of the old and new
  // lists: a plain pick on the point already selected still sends the selection again.
  if (!changed) return;
  RecolourSprites();
  SendSelection();
}

bool CPointsCollection::AddHits() {
  const IndexList selection = AppendMissing(m_vSelection, m_vHits);
  // AppendMissing keeps its base whole, so a longer list means a new point: {4, 2} with hits {2,
  // 7} gives {4, 2, 7}. The sizes must be compared before SetSelectionTo rewrites m_vSelection.
  const bool appended = selection.size() > m_vSelection.size();
  SetSelectionTo(selection);
  return appended;
}

bool CPointsCollection::AddRectangleHits() {
  // Built from the saved selection rather than the current one, so points drop out again when the
  // rectangle shrinks. With {1} saved, hits {3, 5} give {1, 3, 5}, and a later {3} gives {1, 3}.
  const IndexList selection = AppendMissing(m_vSavedSelection, m_vHits);
  const bool appended = selection.size() > m_vSavedSelection.size();
  SetSelectionTo(selection);
  return appended;
}

// From the last hit to the first, each one flips.
bool CPointsCollection::ToggleHits() {
  if (m_vHits.empty()) return false;
  std::vector<std::int32_t> selection = m_vSelection;
  // The order shows in the result: an empty selection with hits {1, 2} becomes {2, 1}. An index
  // present twice among the hits flips twice and ends as it began.
  for (auto hit = m_vHits.rbegin(); hit != m_vHits.rend(); ++hit) {
    const auto found = std::find(selection.begin(), selection.end(), *hit);
    if (found == selection.end()) selection.push_back(*hit);
    else selection.erase(found);
  }
  SetSelectionTo(selection);
  return true;
}

// The symmetric difference of the selection at the rectangle's start and the points inside it.
bool CPointsCollection::ToggleRectangleHits() {
  const bool added = std::any_of(m_vHits.begin(), m_vHits.end(),
                                 [this](std::int32_t hit) { return !Contains(m_vSavedSelection, hit); });
  // With {1, 2} saved and hits {2, 3} the selection becomes {1, 3}.
  SetSelectionTo(ToggledByHits(m_vSavedSelection, m_vHits));
  return added;
}

// A pick on nothing empties the selection without telling anyone.
bool CPointsCollection::ReplaceByHits() {
  SetSelectionTo(m_vHits);
  return !m_vHits.empty();
}

// Rebuilds the flags and the ordered list together. The argument must not be m_vSelection itself,
// which is emptied before the loop reads the argument; callers pass another list.
void CPointsCollection::SetSelectionTo(const std::vector<std::int32_t>& selection) {
  std::fill(m_vSelectedBits.begin(), m_vSelectedBits.end(), false);
  m_vSelection.clear();
  for (std::int32_t index : selection) {
    // The flags also serve as the record of what was already taken, so the first of several equal
    // indexes keeps its place. With five points, {3, 9, 3, -1, 0} becomes {3, 0}. The sign is
    // tested before the cast, which would turn -1 into a huge index.
    if (index < 0 || static_cast<size_t>(index) >= m_vSelectedBits.size() || m_vSelectedBits[index]) continue;
    m_vSelectedBits[index] = true;
    m_vSelection.push_back(index);
  }
}

bool CPointsCollection::IsSelected(std::int32_t index) const {
  return index >= 0 && static_cast<size_t>(index) < m_vSelectedBits.size() && m_vSelectedBits[index];
}

void CPointsCollection::SendSelection() {
  CNotificationParameters parameters;
  // Each parameter carries the index twice, as decimal text for its name and as its value, in the
  // order of selection. An emptied selection sends no parameters.
  for (std::int32_t index : m_vSelection) parameters.AddParam(std::to_string(index).c_str(), Long{index});
  SendNotification("SelectPoint", &parameters);
}

void CPointsCollection::SetSelected(ULong index, bool on) {
  if (index >= m_vSelectedBits.size()) return;
  const auto point = static_cast<std::int32_t>(index);
  // The flag is checked first so that selecting a point twice does not list it twice. Neither
  // colours nor listeners are updated here.
  if (on && !m_vSelectedBits[index]) m_vSelection.push_back(point);
  if (!on) {
    const auto found = std::find(m_vSelection.begin(), m_vSelection.end(), point);
    if (found != m_vSelection.end()) m_vSelection.erase(found);
  }
  m_vSelectedBits[index] = on;
}

void CPointsCollection::ClearSelection() {
  SetSelectionTo({});
  m_vSavedSelection.clear();
  RecolourSprites();
  CreateRenderBuffers();
}

// Unlike ClearSelection, this drops the hits too and does not create the render buffers.
void CPointsCollection::ForgetSelection() {
  SetSelectionTo({});
  m_vHits.clear();
  m_vSavedSelection.clear();
  RecolourSprites();
}

}  // namespace Mirevo
