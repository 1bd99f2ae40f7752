// VORTFlattener: turns a hierarchical model (blocks, classes, instances, extensions, clones,
// aliases) into a pure model whose declarations sit at the top level under their whole dotted
// names, through an intermediate model in which instances are expanded into blocks.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

class QUILMessenger;
class VORTContainer;
class VORTDeclaration;
class VORTFlattener;
class VORTModel;
class VORTTerm;

// One queued instantiation: a source declaration to instantiate into a target container.
// Owned by the queue that holds it. Counted as "VORTFlattenerAction".
class VORTFlattenerAction {
public:
  VORTFlattenerAction(VORTFlattener* flattener, VORTDeclaration* source, VORTContainer* target);
  ~VORTFlattenerAction();
  VORTFlattenerAction(const VORTFlattenerAction&) = delete;
  VORTFlattenerAction& operator=(const VORTFlattenerAction&) = delete;

  VORTFlattener* GetFlattener() const { return _flattener; }
  VORTDeclaration* GetSource() const { return _source; }
  VORTContainer* GetTarget() const { return _target; }
  VORTFlattenerAction* GetPrevious() const { return _previous; }
  void SetPrevious(VORTFlattenerAction* action) { _previous = action; }
  VORTFlattenerAction* GetNext() const { return _next; }
  void SetNext(VORTFlattenerAction* action) { _next = action; }

private:
  VORTFlattener* _flattener;
  VORTDeclaration* _source;
  VORTContainer* _target;
  VORTFlattenerAction* _previous;
  VORTFlattenerAction* _next;
};

// Errors are recorded in the messenger (codes 12001 to 12006, one count each). Between calls
// the queue is empty; the instantiation stamps of the declarations exist only during the first
// pass, in the flattener. Counted as "VORTFlattener".
class VORTFlattener {
public:
  // The messenger is not owned.
  explicit VORTFlattener(QUILMessenger* messenger);
  // Deletes the queued actions.
  ~VORTFlattener();
  VORTFlattener(const VORTFlattener&) = delete;
  VORTFlattener& operator=(const VORTFlattener&) = delete;

  QUILMessenger* GetMessenger() const { return _messenger; }

  // Sets *errors to 0, then returns the new pure model (the caller's), or null when an error
  // was counted; the source model keeps its declarations, unchanged.
  VORTModel* Flatten(unsigned int* errors, VORTModel* source);
  // Deletes every queued action.
  void DeleteActions();
  // Instantiates every declaration of source into target through a queue of its own; true when
  // all completed.
  bool ScheduleContainer(unsigned int* errors, VORTContainer* source, VORTContainer* target);
  // Processes the current queue; true when every action completed. A queue in which every
  // action waits counts one error; each action left is reported with 12006 and counted.
  bool RunActions(unsigned int* errors);
  // One action: true when done, false when the declaration must wait or an error was counted.
  bool Instantiate(unsigned int* errors, VORTDeclaration* source, VORTContainer* target);

private:
  void _Report(unsigned int* errors, int code, const char* text);
  // The full path of the declaration, with the path it names appended when given.
  void _ReportPath(unsigned int* errors, int code, VORTDeclaration* d, VORTDeclaration* naming);
  void _Append(VORTFlattenerAction* action);
  // The order in which a declaration was first instantiated (1 first), 0 before.
  int _Stamp(VORTDeclaration* d);
  void _SetStamp(VORTDeclaration* d, int stamp);
  // The model or block that holds the declaration in the target, or null (12001 counted).
  VORTContainer* _FindParent(unsigned int* errors, VORTDeclaration* d, VORTContainer* target);
  // The containers to instantiate, in order, to complete a block, instance, clone or extension.
  typedef std::vector<std::pair<VORTContainer*, VORTContainer*>> Schedules;
  // One step of an action: 1 done, 0 must wait, -1 error counted, 2 done once the schedules
  // have run.
  int _Begin(unsigned int* errors, VORTDeclaration* d, VORTContainer* target, Schedules& schedules);
  int _InstantiateBlock(unsigned int* errors, VORTDeclaration* d, VORTContainer* target, Schedules& schedules);
  int _InstantiateExtension(unsigned int* errors, VORTDeclaration* d, VORTContainer* target, Schedules& schedules);
  // Queues one action per declaration of the source container.
  void _Enqueue(VORTContainer* source, VORTContainer* target);
  bool _InstantiateAlias(unsigned int* errors, VORTDeclaration* d, VORTContainer* target);
  bool _InstantiateLeaf(unsigned int* errors, VORTDeclaration* d, VORTContainer* target);
  // Whether the references of d's definition all lead somewhere from the target: 1 yes, 0 not
  // yet, -1 a declaration of another sort (12004 counted).
  int _CheckReferences(unsigned int* errors, VORTDeclaration* d, VORTContainer* target);
  // A group names its members: a member declared nowhere in the target becomes a basic event
  // there, with the group's stamp, so that a later declaration of the event still defines it.
  void _DeclareMembers(VORTDeclaration* d, VORTContainer* target);
  // What the last check found for a reference (null: nothing or another sort), else a lookup.
  VORTDeclaration* _LookedUp(VORTTerm* reference, VORTContainer* target, bool gate);
  void _CopyDefinition(VORTDeclaration* d, VORTDeclaration* e, VORTContainer* target, VORTContainer* parent);
  // The second pass: every declaration of the intermediate model, last to first, blocks
  // entered in place. Parameters and events move into the pure model with their formulas (the
  // intermediate model is deleted next); groups are copied.
  void _CopyToPure(VORTModel* intermediate, VORTModel* pure);

  QUILMessenger* _messenger;
  VORTModel* _sourceModel;
  VORTModel* _targetModel;
  VORTFlattenerAction* _firstAction;
  VORTFlattenerAction* _lastAction;
  int _stamp;
  // The stamps of the first pass, kept here rather than as attributes of the declarations:
  // an attribute cost a lookup by name at every step and a walk to remove it. An open table
  // keyed by address (a slot whose declaration is null is free; there is no removal but
  // Clear): a node table spent a node and a division per stamp, a tenth of the build.
  class StampTable {
  public:
    // Room for n stamps without growth.
    void Reserve(size_t n);
    int Get(VORTDeclaration* d) const;
    void Set(VORTDeclaration* d, int stamp);
    // Empties the table and gives its memory back.
    void Clear();

  private:
    size_t _Home(VORTDeclaration* d) const;
    void _Grow(size_t slots);

    std::vector<std::pair<VORTDeclaration*, int>> _slots;
    size_t _used = 0;
  };
  StampTable _stamps;
  // The references of the declaration last checked with the declaration each leads to, in
  // formula order, and where the copy that follows has got to.
  std::vector<std::pair<VORTTerm*, VORTDeclaration*>> _looked;
  size_t _lookedNext = 0;
  // The formulas of the declaration being checked (formula, made of gate terms).
  std::vector<std::pair<VORTTerm*, bool>> _formulas;
};
