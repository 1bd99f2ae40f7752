# Messages, regular expressions and XML of the QUIL library core.
list(APPEND QUIL_SOURCES
  src/Messengers/QUILMessage.cpp
  src/Messengers/QUILMessagePattern.cpp
  src/Messengers/QUILMessenger.cpp
  src/Regex/QUILRawString_Regex.cpp
  src/Regex/QUILRegex.cpp
  src/Regex/QUILRegexManager.cpp
  src/Regex/QUILRegexParser.cpp
  src/XML/QUILXMLAttribute.cpp
  src/XML/QUILXMLDocument.cpp
  src/XML/QUILXMLNode.cpp
  src/XML/QUILXMLParser.cpp
  src/XML/QUILXMLPrinter.cpp)
