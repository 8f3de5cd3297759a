/*
 * Browses the tree of call paths one level at a time. The parent is the level being shown, the
 * current node is the reading position in its children, and the selected node is a separate cursor
 * that First, Next and Prev leave alone once it is set. Entering another level resets both to its
 * first child.
 */
#include "ProfileIterator.h"

#include "profiler/ProfileNode.h"

namespace Varnoth::Core {

CProfileIterator::CProfileIterator(CProfileNode* start) { MoveInto(start); }

void CProfileIterator::MoveInto(CProfileNode* node) {
  m_parent = node;
  m_current = node->firstChild;
  m_selected = node->firstChild;
}

void CProfileIterator::First() {
  m_current = m_parent->firstChild;
  // The level may have been empty when it was entered and have gained children since.
  if (m_selected == nullptr) m_selected = m_current;
}

void CProfileIterator::Next() {
  if (m_current != nullptr) m_current = m_current->nextSibling;
}

void CProfileIterator::Prev() {
  if (m_current != nullptr) m_current = m_current->previousSibling;
}

bool CProfileIterator::End() { return m_current == nullptr; }

// Wraps around, while PrevSelected stops at the first child: with children A, B and C, next from C
// gives A, but previous from A stays on A.
void CProfileIterator::NextSelected() {
  if (m_parent->firstChild == nullptr) return;
  CProfileNode* next = m_selected != nullptr ? m_selected->nextSibling : nullptr;
  m_selected = next != nullptr ? next : m_parent->firstChild;
}

void CProfileIterator::PrevSelected() {
  if (m_parent->firstChild == nullptr) return;
  if (m_selected == nullptr) {
    m_selected = m_parent->firstChild;
  } else if (m_selected->previousSibling != nullptr) {
    m_selected = m_selected->previousSibling;
  }
}

bool CProfileIterator::IsSelected() { return m_current == m_selected; }

void CProfileIterator::EnterChild(ULong index) {
  m_current = m_parent->firstChild;
  for (ULong step = 0; step < index && m_current != nullptr; ++step) m_current = m_current->nextSibling;
  // With two children, index 2 runs off the list: the level stays the same and End() becomes true.
  if (m_current != nullptr) MoveInto(m_current);
}

void CProfileIterator::EnterSelectedChild() {
  // A node without children is not entered, so the selection stays where it is.
  if (m_selected == nullptr || m_selected->firstChild == nullptr) return;
  MoveInto(m_selected);
}

void CProfileIterator::EnterParent() {
  if (m_parent->parent != nullptr) m_parent = m_parent->parent;
  MoveInto(m_parent);
}

// These getters need a current node, so check End() first.
const char* CProfileIterator::GetCurrentName() { return m_current->name; }
ULong CProfileIterator::GetCurrentFrameCalls() { return m_current->lastFrameCalls; }
ULong CProfileIterator::GetCurrentTotalCalls() { return m_current->lastTotalCalls; }
UInt64 CProfileIterator::GetCurrentFrameTicks() { return m_current->lastFrameTicks; }
UInt64 CProfileIterator::GetCurrentTotalTicks() { return m_current->lastTotalTicks; }

const char* CProfileIterator::GetCurrentParentName() { return m_parent->name; }
ULong CProfileIterator::GetCurrentParentFrameCalls() { return m_parent->lastFrameCalls; }
ULong CProfileIterator::GetCurrentParentTotalCalls() { return m_parent->lastTotalCalls; }
UInt64 CProfileIterator::GetCurrentParentFrameTicks() { return m_parent->lastFrameTicks; }
UInt64 CProfileIterator::GetCurrentParentTotalTicks() { return m_parent->lastTotalTicks; }

}  // namespace Varnoth::Core
