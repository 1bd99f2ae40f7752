// UTXMLParserMessenger: the labels and numbered message texts of the XML reader's reports;
// a derived messenger may replace the texts.
#pragma once

class UTXMLParserMessenger {
 public:
  UTXMLParserMessenger();
  virtual ~UTXMLParserMessenger();

  // 0 "line", 1 "Syntax error", 2 "Error", 3 "Warning"; null for any other index.
  virtual char const* GetMessageType(int index);
  // Texts of the codes 1001-1015, each ending with a line feed; null for any other code.
  virtual char const* GetMessageText(int code);

 protected:
  static char const* m_MessageTypes[];
  static char const* m_SyntaxErrorMessages[];
};
