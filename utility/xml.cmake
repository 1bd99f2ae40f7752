# Arrays, bit sets, XML documents with their reader and printer, and regular expressions.
list(APPEND UTILITY_SOURCES
  UTArray.cpp
  UTArrayCursor.cpp
  UTBitSet.cpp
  UTRawString_Pattern.cpp
  UTRegex.cpp
  UTRegexManager.cpp
  UTXMLAttribute.cpp
  UTXMLDocument.cpp
  UTXMLParser.cpp
  UTXMLParserMessenger.cpp
  UTXMLPrinter.cpp
  UTXMLTerm.cpp
  UTXMLTree.cpp
)
