// OV3CLexer: entry points of the Orvane scanner; it reaches the loader through the grammar
// manager and chains the files of a run into one token stream.
#pragma once

#include <cstdio>

// Kind of the next token (OV3CToken), 0 when the last file is exhausted; *value as described
// in OV3CScanner::Lex.
int OV3CLexer_lex(const char** value);
// Makes file the current input and discards buffered text; the state stays as it was.
void OV3CLexer_restart(FILE* file);
// Always 1: files are chained at each end of file, not through this hook.
int OV3CLexer_wrap();
// Normal state and no input: a new parse starts clean.
void OV3CLexer_reset();
// True when a NUL byte ended the input (OV3CScanner::IsStopped).
bool OV3CLexer_stopped();
