# Orvane model side of the front end: model classes, expressions, instructions, their factories
# and the model builder.
list(APPEND FRONTEND_SOURCES
  OV3Attribute.cpp
  OV3AttributeFactory.cpp
  OV3Block.cpp
  OV3CModelGenerator.cpp
  OV3CModelGenerator_Expressions.cpp
  OV3Class.cpp
  OV3CloneElement.cpp
  OV3CurvePoint.cpp
  OV3Domain.cpp
  OV3Event.cpp
  OV3Expression.cpp
  OV3ExpressionFactory.cpp
  OV3ExtendedElement.cpp
  OV3FlatModel.cpp
  OV3FlatNode.cpp
  OV3Function.cpp
  OV3Instruction.cpp
  OV3InstructionFactory.cpp
  OV3Model.cpp
  OV3NamedElement.cpp
  OV3Observer.cpp
  OV3Operator.cpp
  OV3Parameter.cpp
  OV3Record.cpp
  OV3StructuralNode.cpp
  OV3Transition.cpp
  OV3TypedElement.cpp
  OV3Variable.cpp
)
set(FRONTEND_LIBS ov3c_frontend_syntax utility)
