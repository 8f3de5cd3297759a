/*
 * Describes the execution context and the scheduling record to the reflection system, with their
 * fields, enumerations and constructors. DescribeKelm builds both descriptions and adds them to
 * the caller's list. Each constructor entry pairs a signature with a creation function, which
 * takes the same arguments from the call frame and returns a new heap record, or null when memory
 * runs out. The signature and the creation function's TakeArguments list must therefore change
 * together.
 */
#include "reflection/KelmReflection.h"

#include <cstddef>
#include <cstring>
#include <new>
#include <tuple>

#include "Kelm/KelmExecutionContext.h"
#include "Kelm/PMExecEnv.h"
#include "Marshalling.h"
#include "Reflection.h"

namespace Varnoth::Kelm {

namespace {

using Marshalling::TakeArguments;

// A new record on the engine heap, every byte zero before it is filled; null when no memory.
template <class T>
T* NewRecord() {
  // The non-throwing form reports a lack of memory as null, which the creation functions pass on.
  void* memory = ::operator new(sizeof(T), std::nothrow);
  if (memory == nullptr) return nullptr;
  std::memset(memory, 0, sizeof(T));  // padding included
  return new (memory) T;
}

// The creation functions: every argument is taken before the record is made.
void* NewContext(CallFrame*) { return NewRecord<CKelmExecutionContext>(); }

void* CopyContext(CallFrame* frame) {
  auto [source] = TakeArguments<const CKelmExecutionContext&>(*frame);
  CKelmExecutionContext* copy = NewRecord<CKelmExecutionContext>();
  // A byte copy, which relies on the record being trivially copyable; sizeof on a reference gives
  // the size of the record itself.
  if (copy != nullptr) std::memcpy(static_cast<void*>(copy), &source, sizeof source);
  return copy;
}

void* NewEnv(CallFrame*) { return NewRecord<CPMExecEnv>(); }

void* CopyEnv(CallFrame* frame) {
  auto [source] = TakeArguments<const CPMExecEnv&>(*frame);
  CPMExecEnv* copy = NewRecord<CPMExecEnv>();
  if (copy != nullptr) *copy = source;
  return copy;
}

// Shared by the three constructors with arguments. They carry period and priority as Long, so both
// are converted to the record's own types here.
CPMExecEnv* FillEnv(CPMExecEnv::TLife life, Long period, Long priority, ULong start, ULong end, Byte subID) {
  CPMExecEnv* env = NewRecord<CPMExecEnv>();
  if (env == nullptr) return nullptr;
  env->life = life;
  env->periodms = static_cast<ULong>(period);
  env->priority = static_cast<CPMExecEnv::TPriority>(priority);
  env->tini = start;
  env->tend = end;
  env->subID = subID;
  return env;
}

void* NewEnvForever(CallFrame* frame) {
  auto [period, priority, subID] = TakeArguments<Long, Long, Byte>(*frame);
  // The scheduler tests start and end only for a Normal life, so the zero end never stops this
  // process; the zero start makes a timed one due from the moment it is scheduled.
  return FillEnv(CPMExecEnv::Infinite, period, priority, 0, 0, subID);
}

void* NewEnvWithin(CallFrame* frame) {
  auto [period, priority, start, end, subID] = TakeArguments<Long, Long, ULong, ULong, Byte>(*frame);
  // A Normal life runs while start < process time <= end: with 100 and 200, a run at 100 is still
  // too early, 101 and 200 are accepted, and 201 ends the process.
  return FillEnv(CPMExecEnv::Normal, period, priority, start, end, subID);
}

void* NewEnvFrom(CallFrame* frame) {
  auto [period, priority, start, subID] = TakeArguments<Long, Long, ULong, Byte>(*frame);
  // NoEnd switches off the end test, so only the start limits the runs.
  return FillEnv(CPMExecEnv::Normal, period, priority, start, CPMExecEnv::NoEnd, subID);
}

ClassDesc DescribeContext() {
  using C = CKelmExecutionContext;
  ClassDesc desc("CKelmExecutionContext", TypeTag<C>());
  // The type given for a field is not derived from its offset, so it has to be kept in step with
  // the member by hand.
  desc.AddField<ULong>("uiSysIniTimeMs", offsetof(C, uiSysIniTimeMs))
      .AddField<ULong>("uiTimeMs", offsetof(C, uiTimeMs))
      .AddField<ULong>("uiLastTimeMs", offsetof(C, uiLastTimeMs))
      .AddField<Long>("iLagTimeMs", offsetof(C, iLagTimeMs))
      .AddField<ULong>("processID", offsetof(C, processID))
      .AddField<Byte>("subID", offsetof(C, subID))
      .AddField<ULong>("uiStartTimeMs", offsetof(C, uiStartTimeMs))
      .AddField<ULong>("uiEndTimeMs", offsetof(C, uiEndTimeMs))
      .AddField<ULong>("uiPeriodMs", offsetof(C, uiPeriodMs))
      .AddField<bool>("bFirstCall", offsetof(C, bFirstCall))
      .AddConstructor<>(NewContext)
      .AddConstructor<const C&>(CopyContext);
  return desc;
}

ClassDesc DescribeEnv() {
  using E = CPMExecEnv;
  ClassDesc desc("CPMExecEnv", TypeTag<E>());
  // The constructors with arguments differ in their type lists alone: the Byte comes third, fourth
  // or fifth, after no, one or two times.
  desc.AddField<E::TLife>("life", offsetof(E, life))
      .AddField<Long>("periodms", offsetof(E, periodms))
      .AddField<Long>("priority", offsetof(E, priority))
      .AddField<ULong>("tini", offsetof(E, tini))
      .AddField<ULong>("tend", offsetof(E, tend))
      .AddField<Byte>("subID", offsetof(E, subID))
      .AddConstructor<>(NewEnv)
      .AddConstructor<const E&>(CopyEnv)
      .AddConstructor<Long, Long, Byte>(NewEnvForever)
      .AddConstructor<Long, Long, ULong, ULong, Byte>(NewEnvWithin)
      .AddConstructor<Long, Long, ULong, Byte>(NewEnvFrom);
  // The enumerators are joined into one list by hand, so a new one is described only once it is
  // added here too.
  EnumDesc::AddValues(desc.AddEnum<E::TPriority>("TPriority"),
                      EnumValueDesc("HighPriority", E::HighPriority) +
                          EnumValueDesc("AboveNormalPriority", E::AboveNormalPriority) +
                          EnumValueDesc("NormalPriority", E::NormalPriority) +
                          EnumValueDesc("BelowNormalPriority", E::BelowNormalPriority) +
                          EnumValueDesc("LowPriority", E::LowPriority));
  EnumDesc::AddValues(desc.AddEnum<E::TLife>("TLife"),
                      EnumValueDesc("Infinite", E::Infinite) + EnumValueDesc("Normal", E::Normal));
  return desc;
}

}  // namespace

void DescribeKelm(CReflectionInfo& info) {
  // Drops what the list held, so a repeated call does not describe the classes twice.
  info.Clear();
  ClassDesc::AddToList(info, DescribeContext());
  ClassDesc::AddToList(info, DescribeEnv());
}

}  // namespace Varnoth::Kelm
