/*
 * Builds, copies, compares and reads value-tree nodes, and implements NodeHandle and TakeOrCopy on
 * top of them. Make functions set one type and its payload and leave the rest at defaults. Copies
 * rebuild parent links, and getters fall back to defaults for null or mismatched nodes. Before an
 * insertion, TakeOrCopy moves a held node or copies a borrowed one.
 */
#include "src/value_node.h"

#include <utility>

namespace cef_values {

namespace {

NodePtr MakeOfType(CefValueType type) {
  auto node = std::make_shared<Node>();
  node->type = type;
  return node;
}

}  // namespace

NodePtr MakeNull() { return MakeOfType(VTYPE_NULL); }

NodePtr MakeBool(bool value) {
  auto node = MakeOfType(VTYPE_BOOL);
  node->bool_value = value;
  return node;
}

NodePtr MakeInt(int value) {
  auto node = MakeOfType(VTYPE_INT);
  node->int_value = value;
  return node;
}

NodePtr MakeDouble(double value) {
  auto node = MakeOfType(VTYPE_DOUBLE);
  node->double_value = value;
  return node;
}

NodePtr MakeString(std::string utf8) {
  auto node = MakeOfType(VTYPE_STRING);
  node->string_value = std::move(utf8);
  return node;
}

NodePtr MakeDict() { return MakeOfType(VTYPE_DICTIONARY); }
NodePtr MakeList() { return MakeOfType(VTYPE_LIST); }

bool IsContainer(const Node& node) {
  return node.type == VTYPE_DICTIONARY || node.type == VTYPE_LIST;
}

namespace {

// Copies every scalar field whatever the type, then copies children depth-first. With
// drop_empty_children, a child container left empty after its own copy is dropped: {a: {}, b: {c:
// []}, d: 1} becomes {d: 1}, since b empties once c is gone. The root is kept even when empty.
NodePtr CopyNode(const Node& node, bool drop_empty_children) {
  auto copy = std::make_shared<Node>();
  copy->type = node.type;
  copy->bool_value = node.bool_value;
  copy->int_value = node.int_value;
  copy->double_value = node.double_value;
  copy->string_value = node.string_value;
  auto copy_child = [&](const Node& child) -> NodePtr {
    NodePtr result = CopyNode(child, drop_empty_children);
    const bool empty = result->dict.empty() && result->list.empty();
    if (drop_empty_children && IsContainer(*result) && empty) return nullptr;
    // Parent links point at the new copy, so IsWithin works on the copied tree.
    result->parent = copy.get();
    return result;
  };
  for (const auto& [key, child] : node.dict) {
    if (NodePtr c = copy_child(*child)) copy->dict.emplace(key, std::move(c));
  }
  for (const auto& child : node.list) {
    if (NodePtr c = copy_child(*child)) copy->list.push_back(std::move(c));
  }
  return copy;
}

}  // namespace

NodePtr DeepCopy(const Node& node) { return CopyNode(node, false); }

NodePtr CopyWithoutEmptyChildren(const Node& node) { return CopyNode(node, true); }

bool DeepEquals(const Node& a, const Node& b) {
  if (a.type != b.type) return false;
  switch (a.type) {
    case VTYPE_BOOL:
      return a.bool_value == b.bool_value;
    case VTYPE_INT:
      return a.int_value == b.int_value;
    case VTYPE_DOUBLE:
      return a.double_value == b.double_value;
    case VTYPE_STRING:
      return a.string_value == b.string_value;
    case VTYPE_DICTIONARY: {
      if (a.dict.size() != b.dict.size()) return false;
      auto bi = b.dict.begin();
      // std::map keeps keys sorted, so walking both maps in step compares matching keys pairwise.
      for (auto ai = a.dict.begin(); ai != a.dict.end(); ++ai, ++bi) {
        if (ai->first != bi->first || !DeepEquals(*ai->second, *bi->second)) return false;
      }
      return true;
    }
    case VTYPE_LIST: {
      if (a.list.size() != b.list.size()) return false;
      for (size_t i = 0; i < a.list.size(); ++i) {
        if (!DeepEquals(*a.list[i], *b.list[i])) return false;
      }
      return true;
    }
    default:
      // Null and any other type carry no payload here, so two nodes of the same such type are
      // equal.
      return true;
  }
}

bool IsWithin(const Node* node, const Node* candidate) {
  for (; node; node = node->parent) {
    if (node == candidate) return true;
  }
  return false;
}

CefValueType TypeOf(const Node* node) { return node ? node->type : VTYPE_INVALID; }

bool BoolOf(const Node* node) { return node && node->type == VTYPE_BOOL && node->bool_value; }

int IntOf(const Node* node) { return node && node->type == VTYPE_INT ? node->int_value : 0; }

double DoubleOf(const Node* node) {
  if (!node) return 0.0;
  if (node->type == VTYPE_DOUBLE) return node->double_value;
  // An integer reads as a double, 3 giving 3.0; IntOf does not convert a double.
  if (node->type == VTYPE_INT) return node->int_value;
  return 0.0;
}

std::string StringOf(const Node* node) {
  return node && node->type == VTYPE_STRING ? node->string_value : std::string();
}

NodeHandle NodeHandle::Holding(NodePtr node) {
  NodeHandle handle;
  // The held node becomes a root; without this, IsWithin would still climb into its former parent.
  node->parent = nullptr;
  handle.strong_ = std::move(node);
  return handle;
}

NodeHandle NodeHandle::Borrowing(const NodePtr& node) {
  NodeHandle handle;
  handle.weak_ = node;
  return handle;
}

Node* NodeHandle::get() const { return strong_ ? strong_.get() : weak_.lock().get(); }

NodePtr NodeHandle::Surrender() {
  weak_.reset();
  return std::exchange(strong_, nullptr);
}

NodePtr NodeHandle::shared() const { return strong_ ? strong_ : weak_.lock(); }

NodePtr TakeOrCopy(NodeHandle& handle, const Node* target) {
  const Node* node = handle.get();
  if (!node) return nullptr;
  // A borrowed node is copied before the cycle check, since a fresh copy can never contain target.
  if (handle.borrowed()) return DeepCopy(*node);
  // Taking an unowned node whose tree contains target would put the tree inside itself, for
  // example when target is a list whose parent is the dictionary being inserted.
  if (IsWithin(target, node)) return nullptr;
  return handle.Surrender();
}

}  // namespace cef_values
