#pragma once

#include <cmath>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <limits>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/json/Value.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Math.h"
#include "engine/runtime/Object.h"

namespace engine {

// A field value of the wrong shape. path is where inside the field it sits ("items[2].icon");
// the loader adds the file, the object and the component.
class FieldError : public std::runtime_error {
 public:
  FieldError(std::string path, std::string problem);
  const std::string& path() const { return path_; }
  const std::string& problem() const { return problem_; }

 private:
  std::string path_;
  std::string problem_;
};

// One declared name of an enum value. An enum gets names in templates from a function declared
// next to it (found by argument-dependent lookup), for example:
//   inline std::span<const engine::EnumName<Align>> EnumNames(Align) {
//     static constexpr engine::EnumName<Align> names[] = {{"Left", Align::Left}, {"Right", Align::Right}};
//     return names;
//   }
// Without one, the enum is written as its integer value.
template <class E>
struct EnumName {
  std::string_view name;
  E value;
};

// What a reference field accepts at the end of its path.
struct RefTarget {
  bool wantsObject = false;  // Ref<GameObject>; otherwise a component
  const std::type_info* type = nullptr;
  bool (*accepts)(const Object*) = nullptr;
};

// Carries what a field reader needs beyond the value: where it is (for messages) and the
// references that wait until the whole tree is built.
class FieldReadContext {
 public:
  struct PendingRef {
    std::string path;   // as written in the file
    std::string field;  // "target", "targets[1]"
    RefTarget target;
    std::function<void(Object*)> assign;
  };

  const std::string& label() const { return label_; }
  // Sets the label for the next top-level field.
  void SetLabel(std::string label) { label_ = std::move(label); }
  void Defer(std::string path, RefTarget target, std::function<void(Object*)> assign) {
    pending_.push_back({std::move(path), label_, target, std::move(assign)});
  }
  std::vector<PendingRef>& pending() { return pending_; }
  [[noreturn]] void Fail(std::string problem) const { throw FieldError(label_, std::move(problem)); }

  // Extends the label while a list element or struct member is read.
  class Scope {
   public:
    Scope(FieldReadContext& ctx, std::string_view part) : ctx_(ctx), size_(ctx.label_.size()) {
      if (!part.empty() && part.front() != '[' && !ctx.label_.empty()) ctx.label_ += '.';
      ctx.label_ += part;
    }
    ~Scope() { ctx_.label_.resize(size_); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    FieldReadContext& ctx_;
    std::size_t size_;
  };

 private:
  std::string label_;
  std::vector<PendingRef> pending_;
};

// Maps objects and components of a copied tree to their copies; anything outside the copied tree
// maps to itself, so references out of the tree stay as they were.
class CloneMap {
 public:
  virtual ~CloneMap() = default;
  virtual Object* Map(Object* original) const = 0;
};

// One declared field of a type, type-erased. obj points at the Component (for component types)
// or at the struct itself (for plain structs).
struct FieldInfo {
  std::string name;
  std::function<void(void* obj, const json::Value& value, FieldReadContext& ctx)> read;
  std::function<void(const void* src, void* dst, const CloneMap& map)> copy;
};

// The declared fields of one type, in declaration order.
class FieldSet {
 public:
  // A field of the same name (a derived type declaring it again) is replaced in place.
  void Add(FieldInfo info);
  const FieldInfo* Find(std::string_view name) const;
  const std::vector<FieldInfo>& fields() const { return fields_; }
  // Reads a JSON object's entries into obj; a key with no declared field is an error. Keys in
  // skip are left for the caller.
  void ReadObject(void* obj, const json::Object& values, FieldReadContext& ctx,
                  std::initializer_list<std::string_view> skip = {}) const;
  void CopyAll(const void* src, void* dst, const CloneMap& map) const;

 private:
  std::vector<FieldInfo> fields_;
};

template <class T>
class FieldList;

namespace fields {

template <class>
inline constexpr bool kAlwaysFalse = false;

// Text of a JSON string value with its escape sequences decoded.
std::string TextOf(const json::Value& v);
const char* KindOf(const json::Value& v);

void ReadValue(const json::Value& v, bool& out, FieldReadContext& ctx);
void ReadValue(const json::Value& v, float& out, FieldReadContext& ctx);
void ReadValue(const json::Value& v, double& out, FieldReadContext& ctx);
void ReadValue(const json::Value& v, std::string& out, FieldReadContext& ctx);
void ReadValue(const json::Value& v, Vector2& out, FieldReadContext& ctx);
void ReadValue(const json::Value& v, Vector3& out, FieldReadContext& ctx);
void ReadValue(const json::Value& v, Color& out, FieldReadContext& ctx);
void ReadValue(const json::Value& v, Rect& out, FieldReadContext& ctx);
// An integer within [lo, hi].
long long ReadInteger(const json::Value& v, long double lo, long double hi, FieldReadContext& ctx);

template <class T>
concept HasEnumNames = std::is_enum_v<T> && requires(T e) {
  { EnumNames(e) };
};

template <class T>
concept PlainStruct = std::is_class_v<T> && !std::is_base_of_v<Object, T> && requires(FieldList<T>& f) {
  T::DeclareFields(f);
};

}  // namespace fields

// How values of one C++ type are read from a template and copied between live objects.
// Specialised below for every supported field type; an unsupported type fails to compile. Other
// headers may specialise it for their own value types (a sprite read by name):
//   template <> struct engine::FieldCodec<std::shared_ptr<Sprite>> {
//     static void Read(const json::Value& v, std::shared_ptr<Sprite>& out, FieldReadContext& ctx);
//     static void Copy(const std::shared_ptr<Sprite>& src, std::shared_ptr<Sprite>& dst, const CloneMap&);
//   };
// Read reports a bad value with ctx.Fail("expected ..."), which names the field.
template <class M, class Enable = void>
struct FieldCodec {
  static_assert(fields::kAlwaysFalse<M>,
                "unsupported field type: use bool, integers, float, double, std::string, Vector2, Vector3, "
                "Color, Rect, an enum, Ref<GameObject>, Ref<SomeComponent>, a struct with DeclareFields, or "
                "std::vector of those");
};

template <class M>
struct FieldCodec<M, std::enable_if_t<std::is_same_v<M, bool> || std::is_floating_point_v<M> ||
                                      std::is_same_v<M, std::string> || std::is_same_v<M, Vector2> ||
                                      std::is_same_v<M, Vector3> || std::is_same_v<M, Color> ||
                                      std::is_same_v<M, Rect>>> {
  static void Read(const json::Value& v, M& out, FieldReadContext& ctx) { fields::ReadValue(v, out, ctx); }
  static void Copy(const M& src, M& dst, const CloneMap&) { dst = src; }
};

template <class M>
struct FieldCodec<M, std::enable_if_t<std::is_integral_v<M> && !std::is_same_v<M, bool>>> {
  static void Read(const json::Value& v, M& out, FieldReadContext& ctx) {
    out = static_cast<M>(fields::ReadInteger(v, static_cast<long double>(std::numeric_limits<M>::min()),
                                             static_cast<long double>(std::numeric_limits<M>::max()), ctx));
  }
  static void Copy(const M& src, M& dst, const CloneMap&) { dst = src; }
};

template <class M>
struct FieldCodec<M, std::enable_if_t<std::is_enum_v<M>>> {
  using U = std::underlying_type_t<M>;
  static void Read(const json::Value& v, M& out, FieldReadContext& ctx) {
    if constexpr (fields::HasEnumNames<M>) {
      if (v.IsString()) {
        std::string name = fields::TextOf(v);
        std::string known;
        for (const auto& e : EnumNames(M{})) {
          if (e.name == name) {
            out = e.value;
            return;
          }
          known += known.empty() ? "" : ", ";
          known += e.name;
        }
        ctx.Fail("unknown name \"" + name + "\" (known: " + known + ")");
      }
    }
    if (!v.IsNumber()) {
      ctx.Fail(std::string(fields::HasEnumNames<M> ? "expected an enum name or number" : "expected an enum number") +
               ", got " + fields::KindOf(v));
    }
    out = static_cast<M>(fields::ReadInteger(v, static_cast<long double>(std::numeric_limits<U>::min()),
                                             static_cast<long double>(std::numeric_limits<U>::max()), ctx));
  }
  static void Copy(const M& src, M& dst, const CloneMap&) { dst = src; }
};

template <class V>
struct FieldCodec<std::vector<V>> {
  static void Read(const json::Value& v, std::vector<V>& out, FieldReadContext& ctx) {
    out.clear();
    if (v.IsNull()) return;
    if (!v.IsArray()) ctx.Fail(std::string("expected a list, got ") + fields::KindOf(v));
    // Sized first: deferred references keep the addresses of the elements.
    out.resize(v.Size());
    for (std::size_t i = 0; i < out.size(); ++i) {
      FieldReadContext::Scope scope(ctx, "[" + std::to_string(i) + "]");
      if constexpr (std::is_same_v<V, bool>) {
        bool b = false;
        FieldCodec<bool>::Read(v[i], b, ctx);
        out[i] = b;
      } else {
        FieldCodec<V>::Read(v[i], out[i], ctx);
      }
    }
  }
  static void Copy(const std::vector<V>& src, std::vector<V>& dst, const CloneMap& map) {
    if constexpr (std::is_same_v<V, bool>) {
      dst = src;
    } else {
      dst.resize(src.size());
      for (std::size_t i = 0; i < src.size(); ++i) FieldCodec<V>::Copy(src[i], dst[i], map);
    }
  }
};

template <class T>
struct FieldCodec<Ref<T>> {
  static_assert(std::is_same_v<T, GameObject> || std::is_base_of_v<Component, T>,
                "a reference field points at a GameObject or a component");
  static bool Accepts(const Object* o) { return dynamic_cast<const T*>(o) != nullptr; }
  static RefTarget Target() {
    RefTarget t;
    t.wantsObject = std::is_same_v<T, GameObject>;
    t.type = &typeid(T);
    t.accepts = &Accepts;
    return t;
  }
  static void Read(const json::Value& v, Ref<T>& out, FieldReadContext& ctx) {
    out.Reset();
    if (v.IsNull()) return;
    if (!v.IsString()) ctx.Fail(std::string("expected a reference path, got ") + fields::KindOf(v));
    std::string path = fields::TextOf(v);
    if (path.empty()) return;
    Ref<T>* slot = &out;
    ctx.Defer(std::move(path), Target(), [slot](Object* o) { *slot = Ref<T>(dynamic_cast<T*>(o)); });
  }
  static void Copy(const Ref<T>& src, Ref<T>& dst, const CloneMap& map) {
    T* p = src.get();
    dst = p ? Ref<T>(dynamic_cast<T*>(map.Map(p))) : Ref<T>();
  }
};

template <class S>
struct FieldCodec<S, std::enable_if_t<fields::PlainStruct<S>>> {
  static const FieldSet& Fields();
  static void Read(const json::Value& v, S& out, FieldReadContext& ctx) {
    if (!v.IsObject()) ctx.Fail(std::string("expected an object, got ") + fields::KindOf(v));
    Fields().ReadObject(&out, *v.AsObject(), ctx);
  }
  static void Copy(const S& src, S& dst, const CloneMap& map) { Fields().CopyAll(&src, &dst, map); }
};

// The declaration of a type's serialised fields, handed to its static DeclareFields:
//
//   static void DeclareFields(engine::FieldList<Image>& f) {
//     Graphic::DeclareFields(f);                 // the base's fields first
//     f.Add("sprite", &Image::sprite_);
//     f.Ref("target", &Image::target_);
//     f.Property("alpha", &Image::alpha, &Image::SetAlpha);
//   }
//
// Member pointers may name private members (DeclareFields is a member). A base's DeclareFields
// may take FieldList<Base>& (a derived list converts to it) or be a template.
template <class T>
class FieldList {
 public:
  explicit FieldList(FieldSet& set) : set_(&set) {}
  FieldList(const FieldList&) = delete;
  FieldList& operator=(const FieldList&) = delete;

  template <class B>
    requires(std::is_base_of_v<B, T> && !std::is_same_v<B, T> && std::is_base_of_v<Component, B> &&
             std::is_base_of_v<Component, T>)
  operator FieldList<B>&() {
    auto view = std::make_shared<FieldList<B>>(*set_);
    FieldList<B>& ref = *view;
    views_.push_back(std::move(view));
    return ref;
  }

  template <class B, class M>
    requires std::is_base_of_v<B, T>
  FieldList& Add(std::string name, M B::*member) {
    static_assert(!std::is_const_v<M>, "a declared field must be assignable");
    M T::*m = member;
    set_->Add({std::move(name),
               [m](void* obj, const json::Value& v, FieldReadContext& ctx) { FieldCodec<M>::Read(v, Self(obj)->*m, ctx); },
               [m](const void* src, void* dst, const CloneMap& map) {
                 FieldCodec<M>::Copy(Self(src)->*m, Self(dst)->*m, map);
               }});
    return *this;
  }

  // The same as Add, for readability where a field is a reference.
  template <class B, class R>
    requires std::is_base_of_v<B, T>
  FieldList& Ref(std::string name, ::engine::Ref<R> B::*member) {
    return Add(std::move(name), member);
  }
  template <class B, class R>
    requires std::is_base_of_v<B, T>
  FieldList& Ref(std::string name, std::vector<::engine::Ref<R>> B::*member) {
    return Add(std::move(name), member);
  }

  // A field read and copied by hand, for what no codec covers.
  FieldList& Custom(std::string name, std::function<void(T& self, const json::Value& v, FieldReadContext& ctx)> read,
                    std::function<void(const T& src, T& dst, const CloneMap& map)> copy) {
    set_->Add({std::move(name),
               [read = std::move(read)](void* obj, const json::Value& v, FieldReadContext& ctx) { read(*Self(obj), v, ctx); },
               [copy = std::move(copy)](const void* src, void* dst, const CloneMap& map) {
                 copy(*Self(src), *Self(dst), map);
               }});
    return *this;
  }

  // A value read and written through accessors (for example a transform's local position).
  template <class B, class G, class S>
    requires std::is_base_of_v<B, T>
  FieldList& Property(std::string name, G (B::*get)() const, void (B::*set)(S)) {
    using M = std::remove_cvref_t<G>;
    static_assert(std::is_same_v<M, std::remove_cvref_t<S>>, "getter and setter must agree on the type");
    static_assert(!IsRef<M>::value, "reference fields must be members (Add or Ref)");
    set_->Add({std::move(name),
               [get, set](void* obj, const json::Value& v, FieldReadContext& ctx) {
                 T* self = Self(obj);
                 M value = (self->*get)();
                 FieldCodec<M>::Read(v, value, ctx);
                 (self->*set)(std::move(value));
               },
               [get, set](const void* src, void* dst, const CloneMap& map) {
                 T* d = Self(dst);
                 M value = (d->*get)();
                 FieldCodec<M>::Copy((Self(src)->*get)(), value, map);
                 (d->*set)(std::move(value));
               }});
    return *this;
  }

 private:
  template <class M>
  struct IsRef : std::false_type {};
  template <class R>
  struct IsRef<::engine::Ref<R>> : std::true_type {};
  template <class V>
  struct IsRef<std::vector<V>> : IsRef<V> {};

  static T* Self(void* p) {
    if constexpr (std::is_base_of_v<Component, T>)
      return static_cast<T*>(static_cast<Component*>(p));
    else
      return static_cast<T*>(p);
  }
  static const T* Self(const void* p) {
    if constexpr (std::is_base_of_v<Component, T>)
      return static_cast<const T*>(static_cast<const Component*>(p));
    else
      return static_cast<const T*>(p);
  }

  FieldSet* set_;
  std::vector<std::shared_ptr<void>> views_;
};

template <class S>
const FieldSet& FieldCodec<S, std::enable_if_t<fields::PlainStruct<S>>>::Fields() {
  static const FieldSet set = [] {
    FieldSet s;
    FieldList<S> list(s);
    S::DeclareFields(list);
    return s;
  }();
  return set;
}

}  // namespace engine
