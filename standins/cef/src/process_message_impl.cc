#include "include/cef_process_message.h"

namespace {

// A message is its name and an argument list that the sender fills in. Both
// sides of a message live in this one process, so sending hands the object
// itself over.
class ProcessMessageImpl : public CefProcessMessage {
 public:
  ProcessMessageImpl(const CefString& name, CefRefPtr<CefListValue> arguments)
      : name_(name), arguments_(std::move(arguments)) {}

  bool IsValid() override { return arguments_ && arguments_->IsValid(); }
  bool IsReadOnly() override { return false; }
  CefRefPtr<CefProcessMessage> Copy() override {
    if (!IsValid()) return nullptr;
    return new ProcessMessageImpl(name_, arguments_->Copy());
  }
  CefString GetName() override { return name_; }
  CefRefPtr<CefListValue> GetArgumentList() override { return arguments_; }

 private:
  const CefString name_;
  const CefRefPtr<CefListValue> arguments_;
  IMPLEMENT_REFCOUNTING(ProcessMessageImpl);
};

}  // namespace

CefRefPtr<CefProcessMessage> CefProcessMessage::Create(const CefString& name) {
  return new ProcessMessageImpl(name, CefListValue::Create());
}
