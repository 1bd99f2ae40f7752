// UTInterface: identity of the utility toolkit among the library banners of --information.
#pragma once

class UTFileStream;

class UTInterface {
public:
  // Writes the one banner line character by character (no escape processing), then flushes.
  static void PrintInformation(UTFileStream& stream);
};
