#pragma once
// Functions that raise an engine error, each with the line of its raise.

extern const int kRaiseOptimizedLine;
extern const int kRaiseUnoptimizedLine;
void RaiseOptimized(const char* message);
void RaiseUnoptimized(const char* message);
