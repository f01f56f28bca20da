#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/ScriptableDictionlary.h"
#include "engine/json/Reader.h"
#include "engine/runtime/Debug.h"
#include "engine/scene/Resources.h"

// A dictionary kept as an asset of its own: a resource file {"keys": [...], "values": [...]}.
template <class TKey, class TValue>
class ScriptableDictionlaryAsset {
 public:
  ScriptableDictionlary<TKey, TValue> dictionary;

  // The asset at a resource path (without ".json"); none, with a warning, when there is no such
  // file or it holds no dictionary of these types.
  static std::shared_ptr<ScriptableDictionlaryAsset> Load(std::string_view resourcePath) {
    const std::string where = "ScriptableDictionlaryAsset " + std::string(resourcePath);
    std::optional<std::string> text = engine::Resources::LoadText(resourcePath);
    if (!text) {
      engine::Debug::LogWarning(where + ": no such resource");
      return nullptr;
    }
    engine::json::ParseResult parsed = engine::json::Parse(*text);
    if (!parsed || !parsed.value.IsObject()) {
      engine::Debug::LogWarning(where + ": not a JSON object" + (parsed ? "" : ": " + parsed.error));
      return nullptr;
    }
    auto asset = std::make_shared<ScriptableDictionlaryAsset>();
    try {
      engine::FieldReadContext ctx;
      engine::FieldCodec<ScriptableDictionlary<TKey, TValue>>::Read(parsed.value, asset->dictionary, ctx);
    } catch (const engine::FieldError& e) {
      engine::Debug::LogWarning(where + ": " + e.what());
      return nullptr;
    }
    return asset;
  }
};
