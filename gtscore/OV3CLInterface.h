// OV3CLInterface: identity of the GTS core library among the library banners of --information.
#pragma once

class UTFileStream;

class OV3CLInterface {
public:
  // Writes the one banner line through a UTStreamWriter (no escape processing), then flushes.
  static void PrintInformation(UTFileStream& stream);
};
