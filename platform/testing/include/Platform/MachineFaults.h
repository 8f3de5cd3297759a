#pragma once
// Machine faults made on purpose for the tests of the crash handling, each in a function of its own
// that a stack trace names. The sanitizers are kept out of them: the faults are the point.
namespace Varnoth::Platform::Testing {

// A write to address 0: SIGSEGV.
void WriteThroughNull();
// The line of that write in MachineFaults.cpp.
extern const int kNullWriteLine;
// An integer division by zero: SIGFPE.
int DivideByZero();
// Calls itself until the stack is used up.
int RecurseWithoutEnd(int depth);

}  // namespace Varnoth::Platform::Testing
