/*
 * Turns each usage event into two deliveries. SendEvent puts the common parameters before the
 * caller's and converts the list once for each sink; the engine's analytics gets its copy at once,
 * while the push copy goes to a routine that waits for the push service. ATValue keeps the
 * original type until that conversion because the sinks treat types differently. Bind supplies the
 * routine host and the manager that the push path shares.
 */
#include "app/AT.h"

#include "app/MobileManager.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Debug.h"
#include "net/NetContext.h"

namespace {

engine::Ref<engine::Behaviour> g_host;
engine::Ref<MobileManager> g_mobile;

// Merges several lambdas into one callable, so std::visit picks the case by ordinary overload
// resolution. The deduction guide below lets the lambdas be listed without naming their types.
template <class... F>
struct Overload : F... {
  using F::operator()...;
};
template <class... F>
Overload(F...) -> Overload<F...>;

}  // namespace

// The EnumName case wins over the generic one because a non-template is preferred on an equal
// match; the other types pass through unchanged.
platform::AnalyticsValue ATValue::ForAnalytics() const {
  return std::visit(Overload{
                        [](const EnumName& e) -> platform::AnalyticsValue { return e.name; },
                        [](const auto& v) -> platform::AnalyticsValue { return v; },
                    },
                    value_);
}

// Narrow numbers are widened explicitly: a 32-bit 7 becomes a 64-bit 7, and a float 0.5 becomes a
// double 0.5. A bool travels as text, so true becomes "True".
platform::PushParamValue ATValue::ForPush() const {
  return std::visit(Overload{
                        [](double v) -> platform::PushParamValue { return v; },
                        [](float v) -> platform::PushParamValue { return static_cast<double>(v); },
                        [](std::int64_t v) -> platform::PushParamValue { return v; },
                        [](std::int32_t v) -> platform::PushParamValue { return static_cast<std::int64_t>(v); },
                        [](bool v) -> platform::PushParamValue { return std::string(v ? "True" : "False"); },
                        [](const std::string& v) -> platform::PushParamValue { return v; },
                        [](const EnumName& e) -> platform::PushParamValue { return e.name; },
                    },
                    value_);
}

// Binding again replaces both references, and a null in either one stops the push copies sent
// through SendEvent.
void AT::Bind(engine::Behaviour* routineHost, MobileManager* mobileManager) {
  g_host = routineHost;
  g_mobile = mobileManager;
}

ATParams AT::CommonParams() {
  ATParams params;
  const INetState& state = NetContext::State();
  params.emplace_back("Nation", ATValue(state.connLocale()));
  // With no current character the parameter is absent, which is different from an AcademyUser of
  // false.
  if (auto avatar = state.avatar()) params.emplace_back("AcademyUser", ATValue(avatar->isAcademy));
  return params;
}

std::vector<platform::PushParam> AT::ToPush(const ATParams& params) {
  std::vector<platform::PushParam> out;
  out.reserve(params.size());
  for (const auto& [name, value] : params) out.push_back({name, value.ForPush()});
  return out;
}

platform::AnalyticsParams AT::ToAnalytics(const ATParams& params) {
  platform::AnalyticsParams out;
  out.reserve(params.size());
  for (const auto& [name, value] : params) out.emplace_back(name, value.ForAnalytics());
  return out;
}

void AT::SendEvent(ATType type) { SendEvent(type, {}); }

void AT::SendEvent(ATType type, const ATParams& param) {
  std::string name(NCore::EnumName(type));
  ATParams all = CommonParams();
  // Names are not merged: a caller that passes its own "Nation" gets two entries, the common one
  // first.
  all.insert(all.end(), param.begin(), param.end());
  engine::Debug::Log("<color=#FE2EF7>AT: " + name + "</color>");
  platform::AnalyticsService::Instance().CustomEvent(name, ToAnalytics(all));
  // The push list is built now, so a delivery that waits still carries the values from the moment
  // of sending. The name is moved last, after the log and the analytics call have used it.
  SendToPushWhenReady(std::move(name), ToPush(all));
}

void AT::EnterScene(std::string_view sceneName) {
  SendEvent(ATType::ENTER_SCENE, {{"SceneName", ATValue(sceneName)}});
  std::string name = "ENTER_" + std::string(sceneName);
  // For a scene named "Lobby" this second event is "ENTER_Lobby". It goes to the analytics without
  // parameters, while its push copy below carries the common ones.
  platform::AnalyticsService::Instance().CustomEvent(name, {});
  // Kept on purpose: this copy does not wait; while the push service is not ready it is dropped,
  // as a late scene-entry event would arrive after the events of the scene it entered.
  if (MobileManager* mobile = g_mobile.get()) {
    if (auto app = mobile->firebaseApp()) app->LogEvent(name, ToPush(CommonParams()));
  }
}

void AT::SendToPushWhenReady(std::string name, std::vector<platform::PushParam> params) {
  engine::Behaviour* host = g_host.get();
  // Only the push copy is dropped here; SendEvent has already given the event to the engine's
  // analytics.
  if (!host || !g_mobile) return;
  // One routine per event: routines resume in start order, so events reach the push analytics
  // in the order they were sent.
  host->StartRoutine(CoPushWhenReady(g_mobile, std::move(name), std::move(params)));
}

// The parameters are taken by value so that they live in the coroutine frame, since the caller has
// returned long before a late delivery.
engine::Routine AT::CoPushWhenReady(engine::Ref<MobileManager> mobile, std::string name,
                                    std::vector<platform::PushParam> params) {
  // A named awaiter: GCC 12 destroys a lambda temporary inside a co_await expression twice.
  auto ready = engine::Until([mobile] { return !mobile || mobile->firebaseApp() != nullptr; });
  // The wait also ends when the manager is gone, so the routine does not wait forever for a
  // service that cannot come; the check below then drops the event.
  co_await ready;
  if (!mobile) co_return;
  if (auto app = mobile->firebaseApp()) app->LogEvent(name, params);
}
