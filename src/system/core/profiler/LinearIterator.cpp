/*
 * Walks the profiler's per-name records by index, in the order the vector has at that moment, and
 * reads the values kept when a frame ended, so counts still growing in an open frame do not show.
 */
#include "ProfileIterator.h"

namespace Varnoth::Core {

CLinearIterator::CLinearIterator(Profiler::NodeDataVector* records) : m_position(0), m_records(records) {}

void CLinearIterator::Begin() { m_position = 0; }

void CLinearIterator::Advance() { ++m_position; }

bool CLinearIterator::End() { return m_position >= m_records->size(); }

const char* CLinearIterator::GetNodeName() { return Current().name; }
ULong CLinearIterator::GetFrameCalls() { return Current().lastFrameCalls; }
ULong CLinearIterator::GetTotalCalls() { return Current().lastTotalCalls; }
UInt64 CLinearIterator::GetFrameTicks() { return Current().lastFrameTicks; }
UInt64 CLinearIterator::GetTotalTicks() { return Current().lastTotalTicks; }

}  // namespace Varnoth::Core
