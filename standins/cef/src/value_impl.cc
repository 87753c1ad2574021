/*
 * Implements CefValue over one node of a value tree reached through a NodeHandle, plus the
 * converters between client dictionary or list objects and nodes. Values from Create or Copy hold
 * their own node. ForChild borrows a child container, so edits reach the parent, and copies simple
 * children. Every setter builds a new node and swaps it in through Replace.
 */
#include "src/values_impl.h"

using cef_values::Node;
using cef_values::NodeHandle;
using cef_values::NodePtr;

namespace cef_values {

// The cast assumes the object was made by this code; a null reference gives null, which makes the
// caller's insertion fail.
NodePtr TakeOrCopy(const CefRefPtr<CefDictionaryValue>& value, const Node* target) {
  if (!value) return nullptr;
  return TakeOrCopy(static_cast<CefDictionaryValueImpl*>(value.get())->handle(), target);
}

NodePtr TakeOrCopy(const CefRefPtr<CefListValue>& value, const Node* target) {
  if (!value) return nullptr;
  return TakeOrCopy(static_cast<CefListValueImpl*>(value.get())->handle(), target);
}

// The result borrows, so it turns invalid once the node is dropped.
CefRefPtr<CefDictionaryValue> DictionaryRef(const NodePtr& node) {
  if (!node || node->type != VTYPE_DICTIONARY) return nullptr;
  return new CefDictionaryValueImpl(NodeHandle::Borrowing(node));
}

CefRefPtr<CefListValue> ListRef(const NodePtr& node) {
  if (!node || node->type != VTYPE_LIST) return nullptr;
  return new CefListValueImpl(NodeHandle::Borrowing(node));
}

}  // namespace cef_values

CefRefPtr<CefValue> CefValue::Create() {
  return new CefValueImpl(NodeHandle::Holding(cef_values::MakeNull()));
}

CefRefPtr<CefValue> CefValueImpl::ForChild(const NodePtr& child) {
  if (!child) return nullptr;
  if (cef_values::IsContainer(*child)) return new CefValueImpl(NodeHandle::Borrowing(child));
  return new CefValueImpl(NodeHandle::Holding(cef_values::DeepCopy(*child)));
}

const Node* CefValueImpl::NodeOf(const CefRefPtr<CefValue>& value) {
  return value ? static_cast<CefValueImpl*>(value.get())->handle_.get() : nullptr;
}

bool CefValueImpl::IsValid() { return handle_.get() != nullptr; }
// Owned means borrowed from a parent; a value holding its own node reports false.
bool CefValueImpl::IsOwned() { return handle_.borrowed(); }
bool CefValueImpl::IsReadOnly() { return false; }

// Two objects borrowing the same node count as the same; an invalid value matches nothing.
bool CefValueImpl::IsSame(CefRefPtr<CefValue> that) {
  const Node* mine = handle_.get();
  return mine && mine == NodeOf(that);
}

bool CefValueImpl::IsEqual(CefRefPtr<CefValue> that) {
  const Node* mine = handle_.get();
  const Node* theirs = NodeOf(that);
  return mine && theirs && cef_values::DeepEquals(*mine, *theirs);
}

CefRefPtr<CefValue> CefValueImpl::Copy() {
  const Node* mine = handle_.get();
  if (!mine) return nullptr;
  return new CefValueImpl(NodeHandle::Holding(cef_values::DeepCopy(*mine)));
}

CefValueType CefValueImpl::GetType() { return cef_values::TypeOf(handle_.get()); }
bool CefValueImpl::GetBool() { return cef_values::BoolOf(handle_.get()); }
int CefValueImpl::GetInt() { return cef_values::IntOf(handle_.get()); }
double CefValueImpl::GetDouble() { return cef_values::DoubleOf(handle_.get()); }
CefString CefValueImpl::GetString() { return cef_values::StringOf(handle_.get()); }

CefRefPtr<CefDictionaryValue> CefValueImpl::GetDictionary() {
  // When this value holds the dictionary itself, the result borrows from it and turns invalid
  // after any later setter on this value.
  return cef_values::DictionaryRef(handle_.shared());
}

CefRefPtr<CefListValue> CefValueImpl::GetList() { return cef_values::ListRef(handle_.shared()); }

// Setting replaces what this value holds; a dictionary or list it referred to
// inside a parent stays in that parent unchanged.
bool CefValueImpl::Replace(NodePtr node) {
  // A null node leaves both the content and the handle untouched.
  if (!node) return false;
  handle_ = NodeHandle::Holding(std::move(node));
  return true;
}

bool CefValueImpl::SetNull() { return Replace(cef_values::MakeNull()); }
bool CefValueImpl::SetBool(bool value) { return Replace(cef_values::MakeBool(value)); }
bool CefValueImpl::SetInt(int value) { return Replace(cef_values::MakeInt(value)); }
bool CefValueImpl::SetDouble(double value) { return Replace(cef_values::MakeDouble(value)); }

bool CefValueImpl::SetString(const CefString& value) {
  return Replace(cef_values::MakeString(value.ToString()));
}

bool CefValueImpl::SetDictionary(CefRefPtr<CefDictionaryValue> value) {
  // With no target, nothing can contain this value. An unowned dictionary is therefore always
  // taken over, which leaves it invalid, and an owned one is copied.
  return Replace(cef_values::TakeOrCopy(value, nullptr));
}

bool CefValueImpl::SetList(CefRefPtr<CefListValue> value) {
  return Replace(cef_values::TakeOrCopy(value, nullptr));
}
