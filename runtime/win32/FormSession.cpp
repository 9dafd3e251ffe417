/*
 * Joins a form instance to its window and carries events between them. Create builds the form,
 * finds the option array's entry and then makes the window, which reports back through
 * OptionChosen and Closed. Once closed_ is set, option events are dropped and the window is no
 * longer used.
 */
#include "FormSession.h"

#include <algorithm>

#include "FatalReport.h"
#include "RunTimeError.h"

namespace forms::win32 {
namespace {

std::optional<std::uint8_t> OptionArrayId(const stream::FormTree& tree) {
  auto found = std::find_if(tree.records.begin(), tree.records.end(), [](const auto& record) {
    return record.classCode == stream::ClassCode::kOptionButton;
  });
  if (found == tree.records.end()) return std::nullopt;
  return found->controlId;
}

}  // namespace

std::variant<std::unique_ptr<FormSession>, std::string> FormSession::Create(
    const FormBinding& binding, const stream::FormTree& tree, const WindowFactory& makeWindow) {
  auto form = FormInstance::Create(binding, tree);
  if (auto* fault = std::get_if<std::string>(&form)) return *fault;
  // The session is on the heap before the window exists because makeWindow receives a reference to
  // it as the event receiver, and that address must stay valid.
  std::unique_ptr<FormSession> session(new FormSession);
  session->form_ = std::move(std::get<0>(form));
  // Stays empty when the tree has no option button or the binding has no entry for its id;
  // OptionChosen then does nothing.
  if (auto id = OptionArrayId(tree)) session->optionArray_ = session->form_->PositionOf(*id);
  try {
    session->window_ = makeWindow(tree, *session);
  } catch (const BuildError& error) {
    return std::string(error.what());
  }
  session->form_->AttachWindow(session->window_.get());
  return session;
}

// The window goes first: it may still tell the form that it closes.
FormSession::~FormSession() {
  // Keeps Closed from posting a quit message when the window goes because of the unload, not the
  // user.
  unloading_ = true;
  window_.reset();
  form_.reset();
}

void FormSession::OptionChosen(std::int16_t index) {
  if (closed_ || !optionArray_) return;
  RaiseEvent(*optionArray_, kClickEvent, &index);
}

void FormSession::Closed() {
  closed_ = true;
  // Control objects ask the form for its window, so it must forget the pointer here.
  form_->AttachWindow(nullptr);
  if (!unloading_) PostQuitMessage(0);
}

std::optional<std::int32_t> FormSession::RaiseEvent(std::size_t position, std::size_t event,
                                                    std::int16_t* argument) {
  auto result = form_->Raise(position, event, argument);
  if (auto error = TakePendingError()) {
    // The handler may have closed the window, so closed_ is tested after it has run; the report
    // then has no owner.
    ShowReport(DescribeError(*error, form_.get()), closed_ ? nullptr : window_->Handle());
  }
  return result;
}

void FormSession::RunMessageLoop() {
  MSG message;
  // GetMessageW gives 0 for the quit message and -1 for an error, and the loop ends on both.
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (!closed_ && window_->HandleNavigation(message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

}  // namespace forms::win32
