/*
 * Implements CefDictionaryValue over a tree of cef_values nodes reached through handle_. Every
 * method first resolves node(), and a null node makes reads return empty values and writes return
 * false. Reads go through Child, which looks a key up in the node's map. Writes build a new node
 * and attach it through Put, which makes this dictionary its parent. A value set from a CefValue
 * is deep-copied, while dictionaries and lists go through TakeOrCopy with this node as the new
 * parent.
 */
#include "src/values_impl.h"

using cef_values::Node;
using cef_values::NodeHandle;
using cef_values::NodePtr;

CefRefPtr<CefDictionaryValue> CefDictionaryValue::Create() {
  // A new dictionary holds its own root node.
  return new CefDictionaryValueImpl(NodeHandle::Holding(cef_values::MakeDict()));
}

NodePtr CefDictionaryValueImpl::Child(const CefString& key) const {
  const Node* dict = node();
  if (!dict) return nullptr;
  // The key is compared after conversion to std::string, and a missing key gives null.
  const auto it = dict->dict.find(key.ToString());
  return it == dict->dict.end() ? nullptr : it->second;
}

// Replacing a key drops its old node, which invalidates references to it.
bool CefDictionaryValueImpl::Put(const CefString& key, NodePtr value) {
  Node* dict = node();
  if (!dict || !value) return false;
  // The new node's parent is set to this dictionary's node.
  value->parent = dict;
  // insert_or_assign overwrites an existing key instead of keeping its first value.
  dict->dict.insert_or_assign(key.ToString(), std::move(value));
  return true;
}

bool CefDictionaryValueImpl::IsValid() { return node() != nullptr; }
bool CefDictionaryValueImpl::IsOwned() { return handle_.borrowed(); }
bool CefDictionaryValueImpl::IsReadOnly() { return false; }

bool CefDictionaryValueImpl::IsSame(CefRefPtr<CefDictionaryValue> that) {
  if (!that || !node()) return false;
  // This compares identity, not content: two objects are the same only when they resolve to the
  // same node.
  return node() == static_cast<CefDictionaryValueImpl*>(that.get())->node();
}

bool CefDictionaryValueImpl::IsEqual(CefRefPtr<CefDictionaryValue> that) {
  if (!that) return false;
  const Node* theirs = static_cast<CefDictionaryValueImpl*>(that.get())->node();
  // Compares content, and an invalid dictionary on either side is never equal.
  return node() && theirs && cef_values::DeepEquals(*node(), *theirs);
}

CefRefPtr<CefDictionaryValue> CefDictionaryValueImpl::Copy(bool exclude_empty_children) {
  if (!node()) return nullptr;
  NodePtr copy = exclude_empty_children ? cef_values::CopyWithoutEmptyChildren(*node())
                                        : cef_values::DeepCopy(*node());
  // The copy is held by the new object rather than borrowed.
  return new CefDictionaryValueImpl(NodeHandle::Holding(std::move(copy)));
}

size_t CefDictionaryValueImpl::GetSize() { return node() ? node()->dict.size() : 0; }

bool CefDictionaryValueImpl::Clear() {
  if (!node()) return false;
  node()->dict.clear();
  return true;
}

bool CefDictionaryValueImpl::HasKey(const CefString& key) { return Child(key) != nullptr; }

bool CefDictionaryValueImpl::GetKeys(KeyList& keys) {
  if (!node()) return false;
  // Appends to the caller's list without clearing it first.
  for (const auto& entry : node()->dict) keys.push_back(CefString(entry.first));
  return true;
}

bool CefDictionaryValueImpl::Remove(const CefString& key) {
  // True only when one entry was erased, so a missing key or an invalid dictionary gives false.
  return node() && node()->dict.erase(key.ToString()) == 1;
}

CefValueType CefDictionaryValueImpl::GetType(const CefString& key) {
  // A missing key passes a null node to TypeOf.
  return cef_values::TypeOf(Child(key).get());
}

CefRefPtr<CefValue> CefDictionaryValueImpl::GetValue(const CefString& key) {
  return CefValueImpl::ForChild(Child(key));
}

bool CefDictionaryValueImpl::GetBool(const CefString& key) {
  // A missing key passes a null node, so the result is whatever BoolOf gives for null. The other
  // typed getters below work the same way.
  return cef_values::BoolOf(Child(key).get());
}

int CefDictionaryValueImpl::GetInt(const CefString& key) {
  return cef_values::IntOf(Child(key).get());
}

double CefDictionaryValueImpl::GetDouble(const CefString& key) {
  return cef_values::DoubleOf(Child(key).get());
}

CefString CefDictionaryValueImpl::GetString(const CefString& key) {
  return cef_values::StringOf(Child(key).get());
}

CefRefPtr<CefDictionaryValue> CefDictionaryValueImpl::GetDictionary(const CefString& key) {
  return cef_values::DictionaryRef(Child(key));
}

CefRefPtr<CefListValue> CefDictionaryValueImpl::GetList(const CefString& key) {
  return cef_values::ListRef(Child(key));
}

bool CefDictionaryValueImpl::SetValue(const CefString& key, CefRefPtr<CefValue> value) {
  // A null or invalid source gives false and leaves the dictionary untouched.
  const Node* source = CefValueImpl::NodeOf(value);
  return source && Put(key, cef_values::DeepCopy(*source));
}

bool CefDictionaryValueImpl::SetNull(const CefString& key) {
  return Put(key, cef_values::MakeNull());
}

bool CefDictionaryValueImpl::SetBool(const CefString& key, bool value) {
  return Put(key, cef_values::MakeBool(value));
}

bool CefDictionaryValueImpl::SetInt(const CefString& key, int value) {
  return Put(key, cef_values::MakeInt(value));
}

bool CefDictionaryValueImpl::SetDouble(const CefString& key, double value) {
  return Put(key, cef_values::MakeDouble(value));
}

bool CefDictionaryValueImpl::SetString(const CefString& key, const CefString& value) {
  return Put(key, cef_values::MakeString(value.ToString()));
}

bool CefDictionaryValueImpl::SetDictionary(const CefString& key,
                                           CefRefPtr<CefDictionaryValue> value) {
  // node() is checked first, so TakeOrCopy is never given a null parent.
  return node() && Put(key, cef_values::TakeOrCopy(value, node()));
}

bool CefDictionaryValueImpl::SetList(const CefString& key, CefRefPtr<CefListValue> value) {
  return node() && Put(key, cef_values::TakeOrCopy(value, node()));
}
