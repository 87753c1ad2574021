/*
 * Tests the value containers, which hold typed entries that read back only under their own type.
 * Dictionary keys are ordered by their UTF-8 bytes. Setting an unowned container moves it into the
 * parent and kills the old handle, while setting an owned one copies it. Getters for containers
 * return references into the parent, and these die when the data is replaced, cut off or freed.
 * Identity is checked apart from deep equality, and copying can prune empty containers.
 */
#include "include/cef_values.h"

#include <gtest/gtest.h>

#include <iterator>
#include <vector>

namespace {

TEST(ValuesTest, GettersOfAnotherTypeGiveDefaults) {
  CefRefPtr<CefDictionaryValue> dict = CefDictionaryValue::Create();
  dict->SetBool("bool", true);
  dict->SetInt("int", 7);
  dict->SetDouble("double", 2.5);
  dict->SetString("string", "text");
  dict->SetDictionary("dict", CefDictionaryValue::Create());
  dict->SetList("list", CefListValue::Create());
  dict->SetNull("null");

  const char* keys[] = {"bool", "int", "double", "string", "dict", "list", "null", "missing"};
  const CefValueType types[] = {VTYPE_BOOL,       VTYPE_INT,  VTYPE_DOUBLE, VTYPE_STRING,
                                VTYPE_DICTIONARY, VTYPE_LIST, VTYPE_NULL,   VTYPE_INVALID};
  // Each key is read with every getter. Only the getter for the stored type returns the stored
  // value; the others give false, 0, an empty string or null. "missing" is the only key with no
  // value at all.
  for (size_t i = 0; i < std::size(keys); ++i) {
    const CefString key = keys[i];
    EXPECT_EQ(dict->GetType(key), types[i]) << keys[i];
    EXPECT_EQ(dict->GetBool(key), types[i] == VTYPE_BOOL) << keys[i];
    EXPECT_EQ(dict->GetInt(key), types[i] == VTYPE_INT ? 7 : 0) << keys[i];
    EXPECT_EQ(dict->GetString(key).ToString(), types[i] == VTYPE_STRING ? "text" : "") << keys[i];
    EXPECT_EQ(dict->GetDictionary(key) != nullptr, types[i] == VTYPE_DICTIONARY) << keys[i];
    EXPECT_EQ(dict->GetList(key) != nullptr, types[i] == VTYPE_LIST) << keys[i];
    EXPECT_EQ(dict->GetValue(key) != nullptr, types[i] != VTYPE_INVALID) << keys[i];
  }
  // A double getter reads integers too; an integer getter does not read doubles.
  EXPECT_EQ(dict->GetDouble("int"), 7.0);
  EXPECT_EQ(dict->GetDouble("double"), 2.5);
  EXPECT_EQ(dict->GetDouble("string"), 0.0);
  EXPECT_EQ(dict->GetInt("double"), 0);

  // A new value starts as null, not invalid. Its double getter reads an integer, but its bool
  // getter does not.
  CefRefPtr<CefValue> value = CefValue::Create();
  EXPECT_EQ(value->GetType(), VTYPE_NULL);
  value->SetInt(-3);
  EXPECT_EQ(value->GetDouble(), -3.0);
  EXPECT_FALSE(value->GetBool());
  EXPECT_EQ(value->GetDictionary(), nullptr);
}

// The order checks B (0x42), then a (0x61), then b, then U+E000 (EE 80 80), then U+1F600 (F0 9F 98
// 80). The repeated "b" collapses into one key, leaving 5.
TEST(ValuesTest, KeysAreSortedByTheirUtf8Bytes) {
  CefRefPtr<CefDictionaryValue> dict = CefDictionaryValue::Create();
  // U+1F600 is written as a surrogate pair (0xD83D...) in UTF-16, which sorts
  // before U+E000 there, but its UTF-8 (0xF0...) sorts after.
  for (const char16_t* key : {u"b", u"\U0001F600", u"a", u"\uE000", u"B", u"b"}) {
    dict->SetBool(key, true);
  }
  CefDictionaryValue::KeyList keys;
  ASSERT_TRUE(dict->GetKeys(keys));
  const std::vector<CefString> expected = {u"B", u"a", u"b", u"\uE000", u"\U0001F600"};
  EXPECT_EQ(keys, expected);
  EXPECT_EQ(dict->GetSize(), 5u);
}

TEST(ValuesTest, DuplicateSetReplacesAndRemoveReportsWhetherTheKeyExisted) {
  CefRefPtr<CefDictionaryValue> dict = CefDictionaryValue::Create();
  dict->SetInt("k", 1);
  // A set replaces the entry even when its type changes.
  dict->SetString("k", "two");
  EXPECT_EQ(dict->GetString("k").ToString(), "two");
  // Remove returns true only when the key was there.
  EXPECT_TRUE(dict->Remove("k"));
  EXPECT_FALSE(dict->Remove("k"));
  EXPECT_FALSE(dict->HasKey("k"));
}

TEST(ValuesTest, SettingAnUnownedContainerTransfersIt) {
  CefRefPtr<CefDictionaryValue> parent = CefDictionaryValue::Create();
  CefRefPtr<CefDictionaryValue> child = CefDictionaryValue::Create();
  child->SetInt("n", 1);
  EXPECT_FALSE(child->IsOwned());
  ASSERT_TRUE(parent->SetDictionary("child", child));

  // The reference given away is dead.
  EXPECT_FALSE(child->IsValid());
  EXPECT_EQ(child->GetInt("n"), 0);
  EXPECT_FALSE(child->SetInt("n", 2));
  EXPECT_EQ(child->GetSize(), 0u);
  EXPECT_EQ(child->Copy(false), nullptr);

  // The parent's child is reached by reference; changes land in the parent.
  CefRefPtr<CefDictionaryValue> inside = parent->GetDictionary("child");
  ASSERT_TRUE(inside);
  // The reference is owned by the parent, so edits through it land there, and IsSame matches a
  // fresh lookup of the same entry.
  EXPECT_TRUE(inside->IsOwned());
  EXPECT_TRUE(inside->SetInt("m", 5));
  EXPECT_EQ(parent->GetDictionary("child")->GetInt("m"), 5);
  EXPECT_EQ(parent->GetDictionary("child")->GetInt("n"), 1);
  EXPECT_TRUE(inside->IsSame(parent->GetDictionary("child")));

  // Lists and single values take over an unowned container the same way.
  CefRefPtr<CefListValue> list = CefListValue::Create();
  CefRefPtr<CefListValue> inner = CefListValue::Create();
  inner->SetInt(0, 9);
  ASSERT_TRUE(list->SetList(0, inner));
  EXPECT_FALSE(inner->IsValid());
  EXPECT_EQ(list->GetList(0)->GetInt(0), 9);

  CefRefPtr<CefValue> value = CefValue::Create();
  CefRefPtr<CefDictionaryValue> held = CefDictionaryValue::Create();
  ASSERT_TRUE(value->SetDictionary(held));
  EXPECT_FALSE(held->IsValid());
  value->GetDictionary()->SetBool("b", true);
  EXPECT_TRUE(value->GetDictionary()->GetBool("b"));
}

TEST(ValuesTest, SettingAnOwnedContainerCopiesIt) {
  CefRefPtr<CefDictionaryValue> first = CefDictionaryValue::Create();
  first->SetDictionary("shared", CefDictionaryValue::Create());
  CefRefPtr<CefDictionaryValue> owned = first->GetDictionary("shared");
  owned->SetInt("n", 1);

  CefRefPtr<CefDictionaryValue> second = CefDictionaryValue::Create();
  ASSERT_TRUE(second->SetDictionary("copy", owned));
  // The source was owned by first, so second received a copy. Setting 2 afterwards changes only
  // first; second keeps 1.
  EXPECT_TRUE(owned->IsValid());
  owned->SetInt("n", 2);
  EXPECT_EQ(first->GetDictionary("shared")->GetInt("n"), 2);
  EXPECT_EQ(second->GetDictionary("copy")->GetInt("n"), 1);
  EXPECT_FALSE(owned->IsSame(second->GetDictionary("copy")));
}

TEST(ValuesTest, SetValueCopiesAndGetValueRefersToContainers) {
  CefRefPtr<CefValue> value = CefValue::Create();
  value->SetList(CefListValue::Create());
  CefRefPtr<CefDictionaryValue> dict = CefDictionaryValue::Create();
  // SetValue copies the list, so the later SetInt on value's list never reaches dict, whose list
  // stays empty.
  ASSERT_TRUE(dict->SetValue("list", value));
  value->GetList()->SetInt(0, 1);
  EXPECT_EQ(dict->GetList("list")->GetSize(), 0u);

  // A container read through GetValue is the parent's own.
  CefRefPtr<CefValue> list_value = dict->GetValue("list");
  EXPECT_TRUE(list_value->IsOwned());
  list_value->GetList()->SetString(0, "x");
  EXPECT_EQ(dict->GetList("list")->GetString(0).ToString(), "x");
  // Setting a simple value into it replaces the value's content only.
  list_value->SetInt(4);
  EXPECT_EQ(dict->GetType("list"), VTYPE_LIST);

  // A simple value read through GetValue is a copy.
  dict->SetInt("n", 1);
  CefRefPtr<CefValue> n = dict->GetValue("n");
  EXPECT_FALSE(n->IsOwned());
  n->SetInt(2);
  EXPECT_EQ(dict->GetInt("n"), 1);
}

TEST(ValuesTest, ReferencesDieWithTheDataTheyReferTo) {
  CefRefPtr<CefDictionaryValue> root = CefDictionaryValue::Create();
  root->SetDictionary("a", CefDictionaryValue::Create());
  root->SetList("b", CefListValue::Create());
  CefRefPtr<CefDictionaryValue> a = root->GetDictionary("a");
  CefRefPtr<CefListValue> b = root->GetList("b");
  CefRefPtr<CefValue> b_value = root->GetValue("b");

  root->SetInt("a", 1);  // replaced
  // Replacing key "a" kills only references into "a"; b survives until root's last reference goes.
  EXPECT_FALSE(a->IsValid());
  EXPECT_TRUE(b->IsValid());
  root = nullptr;  // the whole tree goes
  EXPECT_FALSE(b->IsValid());
  EXPECT_FALSE(b->SetInt(0, 1));
  EXPECT_FALSE(b_value->IsValid());
  EXPECT_EQ(b_value->GetType(), VTYPE_INVALID);

  CefRefPtr<CefListValue> list = CefListValue::Create();
  list->SetList(0, CefListValue::Create());
  CefRefPtr<CefListValue> item = list->GetList(0);
  // Shrinking the list drops its child, so the reference to that child dies.
  list->SetSize(0);
  EXPECT_FALSE(item->IsValid());
}

TEST(ValuesTest, ATreeCannotBePutInsideItself) {
  CefRefPtr<CefDictionaryValue> root = CefDictionaryValue::Create();
  // The refused set leaves root valid; a move would otherwise have killed it.
  EXPECT_FALSE(root->SetDictionary("self", root));
  EXPECT_TRUE(root->IsValid());

  root->SetDictionary("child", CefDictionaryValue::Create());
  CefRefPtr<CefDictionaryValue> child = root->GetDictionary("child");
  // Putting an ancestor into its own descendant is refused, and no key is added.
  EXPECT_FALSE(child->SetDictionary("loop", root));
  EXPECT_TRUE(root->IsValid());
  EXPECT_FALSE(child->HasKey("loop"));

  // A reference is copied, so putting it inside its own subtree is fine.
  EXPECT_TRUE(child->SetDictionary("again", child));
  EXPECT_TRUE(root->GetDictionary("child")->HasKey("again"));
}

TEST(ValuesTest, EqualityIsDeepAndSamenessIsIdentity) {
  auto make = [](double number) {
    CefRefPtr<CefDictionaryValue> dict = CefDictionaryValue::Create();
    CefRefPtr<CefListValue> list = CefListValue::Create();
    list->SetDouble(0, number);
    list->SetString(1, "s");
    dict->SetList("list", list);
    return dict;
  };
  CefRefPtr<CefDictionaryValue> a = make(1.5);
  // IsEqual compares contents deeply, while IsSame is true only for the very same data.
  EXPECT_TRUE(a->IsEqual(make(1.5)));
  EXPECT_FALSE(a->IsEqual(make(2.5)));
  EXPECT_FALSE(a->IsSame(make(1.5)));
  EXPECT_TRUE(a->IsSame(a));

  // The copy is unowned and deep, so editing its list leaves a's 1.5 alone.
  CefRefPtr<CefDictionaryValue> copy = a->Copy(false);
  EXPECT_TRUE(copy->IsEqual(a));
  EXPECT_FALSE(copy->IsOwned());
  copy->GetList("list")->SetInt(0, 0);
  EXPECT_EQ(a->GetList("list")->GetDouble(0), 1.5);

  // An integer and a double of the same amount differ.
  CefRefPtr<CefValue> one_int = CefValue::Create();
  CefRefPtr<CefValue> one_double = CefValue::Create();
  one_int->SetInt(1);
  one_double->SetDouble(1.0);
  EXPECT_FALSE(one_int->IsEqual(one_double));
  EXPECT_TRUE(one_int->IsEqual(one_int->Copy()));
  EXPECT_FALSE(one_int->IsSame(one_int->Copy()));
}

TEST(ValuesTest, CopyCanDropEmptyChildren) {
  CefRefPtr<CefDictionaryValue> dict = CefDictionaryValue::Create();
  dict->SetDictionary("empty", CefDictionaryValue::Create());
  CefRefPtr<CefDictionaryValue> nested_empty = CefDictionaryValue::Create();
  nested_empty->SetList("nothing", CefListValue::Create());
  dict->SetDictionary("becomes_empty", nested_empty);
  CefRefPtr<CefListValue> kept = CefListValue::Create();
  kept->SetList(0, CefListValue::Create());
  kept->SetInt(1, 3);
  dict->SetList("kept", kept);
  dict->SetString("blank", "");

  // Copy(true) drops "empty", then "becomes_empty", whose only child was an empty list. In "kept"
  // the empty inner list goes, so 3 moves to index 0. An empty string is not a container and
  // stays.
  CefRefPtr<CefDictionaryValue> pruned = dict->Copy(true);
  CefDictionaryValue::KeyList keys;
  pruned->GetKeys(keys);
  EXPECT_EQ(keys, (std::vector<CefString>{"blank", "kept"}));
  EXPECT_EQ(pruned->GetList("kept")->GetSize(), 1u);
  EXPECT_EQ(pruned->GetList("kept")->GetInt(0), 3);
  EXPECT_EQ(dict->Copy(false)->GetSize(), 4u);
}

TEST(ValuesTest, ListsGrowWithNullsAndRefuseBadIndexes) {
  CefRefPtr<CefListValue> list = CefListValue::Create();
  // Setting index 2 on an empty list grows it to 3 and fills indexes 0 and 1 with nulls; index 3
  // is past the end and gives no value.
  ASSERT_TRUE(list->SetString(2, "third"));
  EXPECT_EQ(list->GetSize(), 3u);
  EXPECT_EQ(list->GetType(0), VTYPE_NULL);
  EXPECT_EQ(list->GetType(1), VTYPE_NULL);
  EXPECT_EQ(list->GetType(3), VTYPE_INVALID);
  EXPECT_EQ(list->GetValue(3), nullptr);

  ASSERT_TRUE(list->SetSize(4));
  EXPECT_EQ(list->GetType(3), VTYPE_NULL);
  // Index 4 is past the end of a 4-entry list. Removing index 0 moves "third" from 2 to 1.
  EXPECT_FALSE(list->Remove(4));
  EXPECT_TRUE(list->Remove(0));
  EXPECT_EQ(list->GetString(1).ToString(), "third");
  // An index of size_t(-1) is refused instead of growing the list.
  EXPECT_FALSE(list->SetInt(static_cast<size_t>(-1), 1));
  EXPECT_TRUE(list->Clear());
  EXPECT_EQ(list->GetSize(), 0u);
}

TEST(ValuesTest, StringsKeepAstralCharactersAndReplaceLoneSurrogates) {
  CefRefPtr<CefValue> value = CefValue::Create();
  value->SetString(u"\U0001F600");
  EXPECT_EQ(value->GetString().ToString16(), u"\U0001F600");
  // A high surrogate with no low half after it is stored as U+FFFD, while a full pair is kept
  // unchanged.
  const std::u16string lone = u"a\xD800";
  value->SetString(lone);
  EXPECT_EQ(value->GetString().ToString16(), u"a\uFFFD");
}

}  // namespace
