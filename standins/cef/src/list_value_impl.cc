/*
 * Implements CEF's list value over a tree node reached through node(). When node() is null, each
 * method fails, returns zero or returns null. Reads go through Child, which turns a missing node
 * or an out-of-range index into a null pointer for the cef_values helpers. Writes build a new node
 * and hand it to Put, which links it to this list and grows the list first when needed.
 */
#include "src/values_impl.h"

using cef_values::Node;
using cef_values::NodeHandle;
using cef_values::NodePtr;

// The new wrapper holds a fresh empty list, so a list made this way starts at size zero.
CefRefPtr<CefListValue> CefListValue::Create() {
  return new CefListValueImpl(NodeHandle::Holding(cef_values::MakeList()));
}

// Null both when there is no node and when index is past the end, so every getter below passes
// null to the helpers in those cases.
NodePtr CefListValueImpl::Child(size_t index) const {
  const Node* list = node();
  return list && index < list->list.size() ? list->list[index] : nullptr;
}

// Setting past the end grows the list with nulls, as Chromium's list does.
bool CefListValueImpl::Put(size_t index, NodePtr value) {
  Node* list = node();
  // Rejecting an index at or above max_size also keeps index + 1 below from wrapping to zero.
  if (!list || !value || index >= list->list.max_size()) return false;
  // Example: on a list of size 2, Put(4, v) first calls SetSize(5), which fills slots 2 to 4 with
  // nulls, then replaces slot 4, leaving size 5.
  if (index >= list->list.size() && !SetSize(index + 1)) return false;
  value->parent = list;
  list->list[index] = std::move(value);
  return true;
}

bool CefListValueImpl::IsValid() { return node() != nullptr; }
bool CefListValueImpl::IsOwned() { return handle_.borrowed(); }
bool CefListValueImpl::IsReadOnly() { return false; }

// Compares node identity, not contents: two wrappers over one node are the same, and a wrapper
// without a node never is.
bool CefListValueImpl::IsSame(CefRefPtr<CefListValue> that) {
  if (!that || !node()) return false;
  return node() == static_cast<CefListValueImpl*>(that.get())->node();
}

bool CefListValueImpl::IsEqual(CefRefPtr<CefListValue> that) {
  if (!that) return false;
  const Node* theirs = static_cast<CefListValueImpl*>(that.get())->node();
  return node() && theirs && cef_values::DeepEquals(*node(), *theirs);
}

CefRefPtr<CefListValue> CefListValueImpl::Copy() {
  if (!node()) return nullptr;
  return new CefListValueImpl(NodeHandle::Holding(cef_values::DeepCopy(*node())));
}

// Shrinking drops the tail; growing gives each new slot its own null node parented to this list
// instead of an empty pointer.
bool CefListValueImpl::SetSize(size_t size) {
  Node* list = node();
  if (!list) return false;
  const size_t old_size = list->list.size();
  list->list.resize(size);
  for (size_t i = old_size; i < size; ++i) {
    list->list[i] = cef_values::MakeNull();
    list->list[i]->parent = list;
  }
  return true;
}

size_t CefListValueImpl::GetSize() { return node() ? node()->list.size() : 0; }

bool CefListValueImpl::Clear() {
  if (!node()) return false;
  node()->list.clear();
  return true;
}

// Later items move down one index.
bool CefListValueImpl::Remove(size_t index) {
  Node* list = node();
  if (!list || index >= list->list.size()) return false;
  list->list.erase(list->list.begin() + static_cast<std::ptrdiff_t>(index));
  return true;
}

CefValueType CefListValueImpl::GetType(size_t index) {
  return cef_values::TypeOf(Child(index).get());
}

CefRefPtr<CefValue> CefListValueImpl::GetValue(size_t index) {
  return CefValueImpl::ForChild(Child(index));
}

bool CefListValueImpl::GetBool(size_t index) { return cef_values::BoolOf(Child(index).get()); }
int CefListValueImpl::GetInt(size_t index) { return cef_values::IntOf(Child(index).get()); }

double CefListValueImpl::GetDouble(size_t index) {
  return cef_values::DoubleOf(Child(index).get());
}

CefString CefListValueImpl::GetString(size_t index) {
  return cef_values::StringOf(Child(index).get());
}

CefRefPtr<CefDictionaryValue> CefListValueImpl::GetDictionary(size_t index) {
  return cef_values::DictionaryRef(Child(index));
}

CefRefPtr<CefListValue> CefListValueImpl::GetList(size_t index) {
  return cef_values::ListRef(Child(index));
}

// The source is deep-copied, so later changes to value do not reach this list.
bool CefListValueImpl::SetValue(size_t index, CefRefPtr<CefValue> value) {
  const Node* source = CefValueImpl::NodeOf(value);
  return source && Put(index, cef_values::DeepCopy(*source));
}

bool CefListValueImpl::SetNull(size_t index) { return Put(index, cef_values::MakeNull()); }

bool CefListValueImpl::SetBool(size_t index, bool value) {
  return Put(index, cef_values::MakeBool(value));
}

bool CefListValueImpl::SetInt(size_t index, int value) {
  return Put(index, cef_values::MakeInt(value));
}

bool CefListValueImpl::SetDouble(size_t index, double value) {
  return Put(index, cef_values::MakeDouble(value));
}

bool CefListValueImpl::SetString(size_t index, const CefString& value) {
  return Put(index, cef_values::MakeString(value.ToString()));
}

bool CefListValueImpl::SetDictionary(size_t index, CefRefPtr<CefDictionaryValue> value) {
  return node() && Put(index, cef_values::TakeOrCopy(value, node()));
}

bool CefListValueImpl::SetList(size_t index, CefRefPtr<CefListValue> value) {
  return node() && Put(index, cef_values::TakeOrCopy(value, node()));
}
