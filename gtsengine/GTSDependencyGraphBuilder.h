// GTSDependencyGraphBuilder: builds the dependency graph of an instruction.
#pragma once

class GTSDependencyGraph;
class GTSInstruction;

class GTSDependencyGraphBuilder {
public:
  GTSDependencyGraphBuilder();
  ~GTSDependencyGraphBuilder();

  // On success a new graph that the caller frees; nothing on failure.
  int BuildDependencyGraph(GTSInstruction& instruction, GTSDependencyGraph*& graph);

private:
  int VisitAssignment(GTSInstruction& assignment);

  GTSDependencyGraph* m_Graph;
};
