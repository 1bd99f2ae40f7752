// OV3CParser: the Orvane parser: builds the syntax tree of the whole token stream through the
// loader's factory and records the main declarations in the data memory.
#pragma once

class OV3CLoader;

// 0 when the input was accepted, also after a reported syntax error (the loader's error mark
// tells the failure); 2 when the nesting exceeded the parser's stack ("memory exhausted").
int OV3CParser_parse(OV3CLoader* loader);
// Hands a parser message to the loader's RaiseParseError; returns 1.
int OV3CParser_error(OV3CLoader* loader, const char* message);
