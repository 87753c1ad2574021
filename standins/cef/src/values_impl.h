/*
 * Declares the client-facing value, dictionary and list objects, each a thin wrapper over one
 * NodeHandle, and the helpers that convert between these objects and nodes. An object either holds
 * a fresh tree or borrows a node inside another container. handle() exposes the handle so that
 * TakeOrCopy can take over an unowned object's node when it is inserted elsewhere.
 */
#ifndef CEF_SRC_VALUES_IMPL_H_
#define CEF_SRC_VALUES_IMPL_H_

#include <utility>

#include "include/cef_values.h"
#include "src/value_node.h"

// The value objects handed to clients. Each refers to one node of a value
// tree through a NodeHandle; see value_node.h for the ownership rules.

class CefValueImpl : public CefValue {
 public:
  // The handle decides ownership: Holding makes an unowned value, Borrowing makes one that refers
  // into a parent.
  explicit CefValueImpl(cef_values::NodeHandle handle) : handle_(std::move(handle)) {}

  // A value for a child of a container: dictionaries and lists are referred
  // to, so changes reach the parent; simple values are copied.
  static CefRefPtr<CefValue> ForChild(const cef_values::NodePtr& child);
  // The node behind |value|, null when it is null or invalid.
  static const cef_values::Node* NodeOf(const CefRefPtr<CefValue>& value);

  // Fails once a borrowed node has been dropped by its parent.
  bool IsValid() override;
  bool IsOwned() override;
  // Values are never read-only here.
  bool IsReadOnly() override;
  bool IsSame(CefRefPtr<CefValue> that) override;
  // Compares content deeply and fails when either side is null or invalid.
  bool IsEqual(CefRefPtr<CefValue> that) override;
  // Always yields an unowned value holding a deep copy, or null when this value is invalid.
  CefRefPtr<CefValue> Copy() override;

  CefValueType GetType() override;
  bool GetBool() override;
  int GetInt() override;
  // Also reads an integer node as a double; the other getters return defaults on a type mismatch.
  double GetDouble() override;
  CefString GetString() override;
  // Null unless the value is a dictionary; the result borrows from this value's node.
  CefRefPtr<CefDictionaryValue> GetDictionary() override;
  CefRefPtr<CefListValue> GetList() override;

  bool SetNull() override;
  bool SetBool(bool value) override;
  bool SetInt(int value) override;
  bool SetDouble(double value) override;
  bool SetString(const CefString& value) override;
  bool SetDictionary(CefRefPtr<CefDictionaryValue> value) override;
  // Fails when given a null or invalid object; an unowned argument is taken over and becomes
  // invalid.
  bool SetList(CefRefPtr<CefListValue> value) override;

 private:
  bool Replace(cef_values::NodePtr node);

  // Either holds the node or borrows it; every accessor goes through it and copes with a null
  // get().
  cef_values::NodeHandle handle_;
  IMPLEMENT_REFCOUNTING(CefValueImpl);
};

class CefDictionaryValueImpl : public CefDictionaryValue {
 public:
  explicit CefDictionaryValueImpl(cef_values::NodeHandle handle) : handle_(std::move(handle)) {}

  // Non-const so that TakeOrCopy can Surrender the node when this dictionary is inserted while
  // unowned.
  cef_values::NodeHandle& handle() { return handle_; }

  bool IsValid() override;
  bool IsOwned() override;
  bool IsReadOnly() override;
  bool IsSame(CefRefPtr<CefDictionaryValue> that) override;
  bool IsEqual(CefRefPtr<CefDictionaryValue> that) override;
  CefRefPtr<CefDictionaryValue> Copy(bool exclude_empty_children) override;

  size_t GetSize() override;
  bool Clear() override;
  bool HasKey(const CefString& key) override;
  bool GetKeys(KeyList& keys) override;
  bool Remove(const CefString& key) override;

  CefValueType GetType(const CefString& key) override;
  CefRefPtr<CefValue> GetValue(const CefString& key) override;
  bool GetBool(const CefString& key) override;
  int GetInt(const CefString& key) override;
  double GetDouble(const CefString& key) override;
  CefString GetString(const CefString& key) override;
  CefRefPtr<CefDictionaryValue> GetDictionary(const CefString& key) override;
  CefRefPtr<CefListValue> GetList(const CefString& key) override;

  bool SetValue(const CefString& key, CefRefPtr<CefValue> value) override;
  bool SetNull(const CefString& key) override;
  bool SetBool(const CefString& key, bool value) override;
  bool SetInt(const CefString& key, int value) override;
  bool SetDouble(const CefString& key, double value) override;
  bool SetString(const CefString& key, const CefString& value) override;
  bool SetDictionary(const CefString& key, CefRefPtr<CefDictionaryValue> value) override;
  bool SetList(const CefString& key, CefRefPtr<CefListValue> value) override;

 private:
  // Null when the object is invalid.
  cef_values::Node* node() const { return handle_.get(); }
  cef_values::NodePtr Child(const CefString& key) const;
  bool Put(const CefString& key, cef_values::NodePtr value);

  // Holds a root dictionary or borrows a node inside a parent.
  cef_values::NodeHandle handle_;
  IMPLEMENT_REFCOUNTING(CefDictionaryValueImpl);
};

class CefListValueImpl : public CefListValue {
 public:
  explicit CefListValueImpl(cef_values::NodeHandle handle) : handle_(std::move(handle)) {}

  // Plays the same role as the dictionary's handle(): it lets TakeOrCopy take over this list's
  // node.
  cef_values::NodeHandle& handle() { return handle_; }

  bool IsValid() override;
  bool IsOwned() override;
  bool IsReadOnly() override;
  bool IsSame(CefRefPtr<CefListValue> that) override;
  bool IsEqual(CefRefPtr<CefListValue> that) override;
  CefRefPtr<CefListValue> Copy() override;

  bool SetSize(size_t size) override;
  size_t GetSize() override;
  bool Clear() override;
  bool Remove(size_t index) override;

  CefValueType GetType(size_t index) override;
  CefRefPtr<CefValue> GetValue(size_t index) override;
  bool GetBool(size_t index) override;
  int GetInt(size_t index) override;
  double GetDouble(size_t index) override;
  CefString GetString(size_t index) override;
  CefRefPtr<CefDictionaryValue> GetDictionary(size_t index) override;
  CefRefPtr<CefListValue> GetList(size_t index) override;

  bool SetValue(size_t index, CefRefPtr<CefValue> value) override;
  bool SetNull(size_t index) override;
  bool SetBool(size_t index, bool value) override;
  bool SetInt(size_t index, int value) override;
  bool SetDouble(size_t index, double value) override;
  bool SetString(size_t index, const CefString& value) override;
  bool SetDictionary(size_t index, CefRefPtr<CefDictionaryValue> value) override;
  bool SetList(size_t index, CefRefPtr<CefListValue> value) override;

 private:
  cef_values::Node* node() const { return handle_.get(); }
  cef_values::NodePtr Child(size_t index) const;
  bool Put(size_t index, cef_values::NodePtr value);

  cef_values::NodeHandle handle_;
  IMPLEMENT_REFCOUNTING(CefListValueImpl);
};

namespace cef_values {

// The node a client's object would insert into |target| (see TakeOrCopy).
NodePtr TakeOrCopy(const CefRefPtr<CefDictionaryValue>& value, const Node* target);
// These cast to the Impl classes, so only objects made by this code may be passed.
NodePtr TakeOrCopy(const CefRefPtr<CefListValue>& value, const Node* target);
// A borrowed reference to |node| when it is a dictionary (or list), else null.
CefRefPtr<CefDictionaryValue> DictionaryRef(const NodePtr& node);
// Every object returned borrows, and so reports IsOwned.
CefRefPtr<CefListValue> ListRef(const NodePtr& node);

}  // namespace cef_values

#endif  // CEF_SRC_VALUES_IMPL_H_
