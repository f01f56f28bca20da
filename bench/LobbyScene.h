#pragma once

#include <memory>

#include "app/AppComponents.h"
#include "engine/gui/Canvas.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"

// A fresh engine with the shipped lobby scene loaded, headless at 1280 x 720.
struct LobbyScene {
  std::unique_ptr<engine::Engine> engine;
  engine::GameObject* root = nullptr;

  LobbyScene() {
    engine::Debug::SetEchoMinimum(engine::LogType::Error);
    engine = std::make_unique<engine::Engine>();
    engine::Canvas::SetScreenSize(1280, 720);
    RegisterAppComponents();
    engine::Resources::SetRoot(QUENDLE_RESOURCE_DIR);
    engine::SceneManager::LoadScene("Lobby");
    engine->Step(1.0 / 60);
    root = engine::GameObject::FindInScenes("Lobby");
  }
};
