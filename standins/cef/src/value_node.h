#ifndef CEF_SRC_VALUE_NODE_H_
#define CEF_SRC_VALUE_NODE_H_

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "include/internal/cef_types.h"

// The data behind CefValue, CefDictionaryValue and CefListValue: a tree of
// nodes. Each node has exactly one strong owner, its parent container or the
// unowned object that holds it; objects that refer into a parent hold a weak
// pointer, so they become invalid when the parent lets the node go.
namespace cef_values {

struct Node;
using NodePtr = std::shared_ptr<Node>;
// Keys are UTF-8; std::string compares bytes as unsigned, which gives
// Chromium's key order.
using Dict = std::map<std::string, NodePtr, std::less<>>;
using List = std::vector<NodePtr>;

struct Node {
  CefValueType type = VTYPE_NULL;
  bool bool_value = false;
  int int_value = 0;
  double double_value = 0.0;
  std::string string_value;  // UTF-8
  Dict dict;
  List list;
  // The container holding this node, null for a root. Lets an insertion
  // refuse to put a tree inside itself.
  Node* parent = nullptr;
};

NodePtr MakeNull();
NodePtr MakeBool(bool value);
NodePtr MakeInt(int value);
NodePtr MakeDouble(double value);
NodePtr MakeString(std::string utf8);
NodePtr MakeDict();
NodePtr MakeList();

bool IsContainer(const Node& node);
NodePtr DeepCopy(const Node& node);
// A copy of a dictionary or list without the dictionaries and lists that are
// empty, or become empty once their own empty children are gone.
NodePtr CopyWithoutEmptyChildren(const Node& node);
bool DeepEquals(const Node& a, const Node& b);
// True when |node| is |candidate| or lies inside it.
bool IsWithin(const Node* node, const Node* candidate);

// Getters that give the defaults for a missing node or another type. A
// double getter also reads an integer, as CEF's does.
CefValueType TypeOf(const Node* node);
bool BoolOf(const Node* node);
int IntOf(const Node* node);
double DoubleOf(const Node* node);
std::string StringOf(const Node* node);

// Where an object's node lives: held by the object itself (unowned object)
// or borrowed from a parent (owned object).
class NodeHandle {
 public:
  static NodeHandle Holding(NodePtr node);
  static NodeHandle Borrowing(const NodePtr& node);

  // Null when the object has been invalidated or its parent dropped the node.
  Node* get() const;
  bool borrowed() const { return !strong_; }
  // Gives the held node away; the handle is invalid afterwards.
  NodePtr Surrender();
  // The shared pointer to the node, for handing out further references.
  NodePtr shared() const;

 private:
  NodePtr strong_;
  std::weak_ptr<Node> weak_;
};

// The node to insert into |target| (a container, or null when the target is
// a CefValue) for an object with |handle|: the handle's own node when the
// object is unowned (the object becomes invalid), a copy when a parent owns
// it. Null when the handle is invalid or the insertion would put a tree
// inside itself.
NodePtr TakeOrCopy(NodeHandle& handle, const Node* target);

}  // namespace cef_values

#endif  // CEF_SRC_VALUE_NODE_H_
