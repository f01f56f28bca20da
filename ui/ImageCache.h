#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "app/HardCode.h"
#include "core/EnumText.h"
#include "engine/gui/Image.h"
#include "engine/runtime/Event.h"
#include "engine/runtime/Math.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Routine.h"

class SaveData;

// How a picture fitted into a widget changes the widget's size.
enum class SizeFixType {
  NONE = 0,  // keep the widget's size
  VFIX = 1,  // a fixed height; the width follows the picture's aspect
  HFIX = 2,  // a fixed width; the height follows
};

NCORE_ENUM_NAMES(SizeFixType, NONE, VFIX, HFIX);

// Pictures for image widgets: web pictures through a local cache, and local picture files
// fitted into a widget. The routines are started by the screen that shows the picture.
//
// Pictures lie directly in Address::cacheImgPath, versioned by their address's query: a picture
// at ".../cover12.png?v=3" is kept as "cover12.png", and the save record's cachingData maps
// "cover12.png" to "v=3". A picture whose query has changed is fetched again. A version is
// recorded only once its file has been written, so a failed fetch never marks an old file as
// current. Cached files are PNG whatever their names say. Cache file names come from addresses
// and go through the safe-path check; a picture whose name is not a plain file name is shown but
// not cached, and so is every picture while the cache folder is not set.
class ImageCache {
 public:
  // Real seconds a fetch may take before it fails: a stalled picture must not hold a screen (or
  // the input blocker a screen shows while it loads) for as long as the server keeps quiet.
  static constexpr double kFetchTimeout = HardCode::NET_TIMEOUT;

  // The save record that holds the versions. While it gives none, no version is known, so every
  // versioned picture is fetched from the web.
  static inline std::function<SaveData*()> saveDataSource;
  // The parts of a picture address: its query (the text after the first "?", the version), and
  // of the rest the base up to and including the last "/" and the file name after it.
  struct UriParts {
    std::string base;
    std::string name;
    std::string version;
    bool hasVersion = false;  // the address has a "?"
  };
  static UriParts SplitUri(std::string_view uri);

  // Shows the web picture at uri in image (which may be none), through the cache when bCaching
  // is set, and tells fnLoaded (which may be none) whether it could. With isWord the file lies
  // in the cache's "words/" folder; a non-empty cachingName replaces the file name (the
  // address's extension is kept). On a failure the image keeps what it showed.
  static engine::Routine DownloadImage(std::string uri, engine::Ref<engine::Image> image, bool isWord,
                                       std::string cachingName, bool bCaching, engine::Action<bool> fnLoaded);

  // Loads the local picture file at path into image, fitting the widget to it: the image is
  // hidden while loading and shown once the picture is in; on a failure it stays hidden and
  // onLoadFail (which may be none) is called. A zero maxSize limits the size by the widget and
  // the picture; otherwise by the widget and maxSize. bAutoSizeFix picks HFIX for a landscape
  // picture and VFIX otherwise.
  static engine::Routine SetDownLoadedImage(std::string path, engine::Ref<engine::Image> image,
                                            engine::Vector2 maxSize, bool bAutoSizeFix, SizeFixType sizeFixType,
                                            engine::Action<> onLoadFail);
  static engine::Routine SetDownLoadedImage(std::string path, engine::Ref<engine::Image> image,
                                            SizeFixType sizeFixType);
  static engine::Routine SetDownLoadedImage(std::string path, engine::Ref<engine::Image> image,
                                            engine::Action<> onLoadFail);

  // Loads the Ogg Vorbis sound at uri (".mp3" in it read as ".ogg"), from the cache's "sounds/"
  // folder when a file of its name lies there, else from the web; it is not written to the
  // cache. onLoaded gets the length to play (end - start when end > 0, else the clip's length),
  // or 0 when the sound cannot be loaded. With isPlay it plays the sound on the audio service's
  // sound channel (the range when end > 0) and waits for that length.
  static engine::Routine DownloadSound(std::string uri, engine::Action<float> onLoaded, bool isPlay, float start,
                                       float end);

  // The widget size SetDownLoadedImage gives a picture.
  static engine::Vector2 FitSize(engine::Vector2 widget, engine::Vector2 texture, engine::Vector2 maxSize,
                                 bool bAutoSizeFix, SizeFixType sizeFixType);
};
