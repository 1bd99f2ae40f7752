# Driver group of ov3c: kernel, pipeline, printers of the model and the GTS type checker.
list(APPEND COMPILER_SOURCES
  GTSInformationPrinter.cpp
  OV3CGraphicalPrinter.cpp
  OV3CKernel.cpp
  OV3CKernelSteps.cpp
  OV3CKernel_Pipeline.cpp
  OV3InformationPrinter.cpp
  OV3CSynthesizeGTSExpressionType.cpp
  OV3CTypeChecker.cpp
  OV3ModelPrinter.cpp
  OV3StructurePrinter.cpp
)
