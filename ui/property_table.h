#pragma once

// The published properties of a class are declared once, in a static table per class
// that is linked to its parent's table. The same table drives the stream writer and
// reader, name lookups and the designer's property lists.
//
// A class that publishes properties:
//
//   // my_control.h
//   class TAMyControl : public TAControl {
//     NUVEK_CLASS(TAMyControl)
//    public:
//     explicit TAMyControl(TComponent* AOwner);
//     bool GetShadow() const { return FShadow; }
//     void SetShadow(bool Value);
//     TBorder* GetBorder() const { return FBorder.get(); }
//     void SetBorder(const TBorder* Value);      // copies with Assign, ignores null
//    private:
//     bool FShadow = false;
//     TATextAlign FAlign = taCenter;
//     std::unique_ptr<TBorder> FBorder;
//   };
//
//   // my_control.cpp
//   NUVEK_DEFINE_CLASS(TAMyControl, TAControl, [](auto& t) {
//     t.Property("Border", &TAMyControl::GetBorder, &TAMyControl::SetBorder);
//     t.Property("Shadow", &TAMyControl::GetShadow, &TAMyControl::SetShadow);
//     t.Property("TextHorzAlign", &TAMyControl::FAlign, &TAMyControl::FAlign);  // fields work too
//     t.Property("Margin", &TAMyControl::GetMargin, &TAMyControl::SetMargin).Typed("Word");
//   })
//
// Getters are const member functions or data members (members are read in place by the
// stream writer, so a plain field is best published as itself, a style value held by
// value too: t.Property("Border", &C::FBorder, &C::SetBorder)); setters are member functions,
// data members, or omitted (read-only: never written to a stream, refused by the
// reader). The kind and declared type name follow from the getter's type: bool,
// integers, enumerations declared with NUVEK_ENUM, TEnumSet types named with NUVEK_SET,
// std::u16string, and pointers to TPersistent descendants (style values, streamed as
// dotted paths). Properties are listed ancestors first, each class in declaration order.
// Components registered for streaming also go into RegisterStandardClasses().

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "base/enum_set.h"

namespace nuvek {

class TPersistent;
class TComponent;
class TClassInfo;

// ---------------------------------------------------------------------------------------
// Enumeration value names, declared once per enumeration.

struct TEnumInfo {
  std::string_view TypeName;
  std::vector<std::string_view> Names;  // in ordinal order

  // Ordinal of the name compared without regard to case, -1 when it is none.
  int IndexOf(std::string_view Name) const;
};

template <class E>
struct TEnumTraits;  // specialised by NUVEK_ENUM

template <class T>
struct IsEnumSet : std::false_type {};
template <class E>
struct IsEnumSet<TEnumSet<E>> : std::true_type {};

// Declared type name of a property value type ("Integer", "TEdges", ...).
template <class T, class = void>
struct TTypeName;

template <> struct TTypeName<bool> { static constexpr std::string_view Value = "Boolean"; };
template <> struct TTypeName<std::int8_t> { static constexpr std::string_view Value = "ShortInt"; };
template <> struct TTypeName<std::uint8_t> { static constexpr std::string_view Value = "Byte"; };
template <> struct TTypeName<std::int16_t> { static constexpr std::string_view Value = "SmallInt"; };
template <> struct TTypeName<std::uint16_t> { static constexpr std::string_view Value = "Word"; };
template <> struct TTypeName<std::int32_t> { static constexpr std::string_view Value = "Integer"; };
template <> struct TTypeName<std::uint32_t> { static constexpr std::string_view Value = "Cardinal"; };
template <> struct TTypeName<std::u16string> { static constexpr std::string_view Value = "string"; };
template <class E>
struct TTypeName<E, std::enable_if_t<std::is_enum_v<E>>> {
  static constexpr std::string_view Value = TEnumTraits<E>::TypeName;
};

// Use inside namespace nuvek, after the enumeration:
//   NUVEK_ENUM(TATextAlign, "taCenter", "taLeading", "taTrailing")
#define NUVEK_ENUM(E, ...)                                           \
  template <>                                                        \
  struct TEnumTraits<E> {                                            \
    static constexpr std::string_view TypeName = #E;                 \
    static const TEnumInfo& Info() {                                 \
      static const TEnumInfo info{#E, {__VA_ARGS__}};                \
      return info;                                                   \
    }                                                                \
  };

// Names a set type for the property table: NUVEK_SET(TEdges). Its member names are
// those of its element enumeration.
#define NUVEK_SET(S)                                                 \
  template <>                                                        \
  struct TTypeName<S> {                                              \
    static constexpr std::string_view Value = #S;                    \
  };

// ---------------------------------------------------------------------------------------
// One published property.

enum class TPropertyKind : std::uint8_t { Integer, Boolean, Enumeration, Set, String, Class };

// How a designer edits a property where its kind alone does not say: an integer that
// holds a colour, or a text picked from a list of choices.
enum class TEditorHint : std::uint8_t { None, Color, Choice };

// How a property that is a plain data member stores its value: bulk readers such as the
// stream writer load it in place instead of calling the getter. Ordinals by width and
// signedness (booleans as UInt8, sets as their UInt32 bits), texts as std::u16string,
// style values as the TPersistent object itself.
enum class TFieldType : std::uint8_t { None, Int8, UInt8, Int16, UInt16, Int32, UInt32, Int64, UInt64, String, Object };

struct TPropInfo {
  std::string Name;
  TPropertyKind Kind = TPropertyKind::Integer;
  std::string TypeName;
  const TEnumInfo* Values = nullptr;      // Enumeration and Set: the (member) value names
  const TClassInfo* ClassType = nullptr;  // Class: the class of the held object
  // A value equal to the default is not written to streams; only a few properties
  // (Tag) declare one.
  std::optional<std::int64_t> Default;
  TEditorHint Hint = TEditorHint::None;
  std::vector<std::string_view> Choices;  // Choice: the texts offered, in display order

  // Integer, Boolean (0/1), Enumeration (ordinal) and Set (bits) values. The setter
  // stores the value in the property's own width (a 16-bit property keeps the low 16
  // bits, a 32-bit unsigned one reinterprets a negative number).
  std::function<std::int64_t(const TPersistent&)> GetOrd;
  std::function<void(TPersistent&, std::int64_t)> SetOrd;
  std::function<std::u16string(const TPersistent&)> GetStr;
  std::function<void(TPersistent&, const std::u16string&)> SetStr;
  // Class: the owned object (never replaced); the setter copies into it with Assign.
  std::function<TPersistent*(const TPersistent&)> GetObj;
  std::function<void(TPersistent&, const TPersistent*)> SetObj;

  // A plain data member: its storage, and where it lies in an instance. A member lies at
  // the same distance from every instance's TPersistent part (bases are not virtual), so
  // FieldAddress is needed once, not per instance.
  TFieldType Field = TFieldType::None;
  std::function<const void*(const TPersistent&)> FieldAddress;
  // The setter does nothing but store the value in that member (the member itself is the
  // setter, or the setter is declared so with StoredInPlace()), so bulk readers such as
  // the stream reader may store values there themselves.
  bool SetsField = false;

  bool IsReadOnly() const { return !SetOrd && !SetStr && !SetObj; }

  TPropInfo& Typed(std::string_view Name) {
    TypeName = std::string(Name);
    return *this;
  }
  TPropInfo& DefaultValue(std::int64_t Value) {
    Default = Value;
    return *this;
  }
  // For a setter that is a plain assignment of the member published as getter: it does
  // not validate, clamp or notify, or readers storing in place would skip that.
  TPropInfo& StoredInPlace() {
    SetsField = Field != TFieldType::None && Field != TFieldType::Object && !IsReadOnly();
    return *this;
  }
  TPropInfo& EditAs(TEditorHint AHint, std::vector<std::string_view> AChoices = {}) {
    Hint = AHint;
    Choices = std::move(AChoices);
    return *this;
  }
};

// Stores an ordinal at the member of a property whose setter only stores it, in the
// member's width as the setter would (booleans 0 or 1, sets as their bits).
inline void StoreOrdinalField(void* Field, TFieldType Type, std::int64_t Value) {
  auto put = [Field](auto v) { std::memcpy(Field, &v, sizeof v); };
  switch (Type) {
    case TFieldType::Int8:
    case TFieldType::UInt8: put(static_cast<std::uint8_t>(Value)); return;
    case TFieldType::Int16:
    case TFieldType::UInt16: put(static_cast<std::uint16_t>(Value)); return;
    case TFieldType::Int32:
    case TFieldType::UInt32: put(static_cast<std::uint32_t>(Value)); return;
    case TFieldType::Int64:
    case TFieldType::UInt64: put(static_cast<std::uint64_t>(Value)); return;
    default: return;
  }
}

// ---------------------------------------------------------------------------------------
// Class metadata: name, parent, virtual constructor and property table.

class TClassInfo {
 public:
  using TFactory = TComponent* (*)(TComponent* AOwner);

  TClassInfo(std::string_view Name, const TClassInfo* Parent, TFactory Factory,
             std::vector<TPropInfo> OwnProperties);
  TClassInfo(const TClassInfo&) = delete;
  TClassInfo& operator=(const TClassInfo&) = delete;

  std::string_view Name() const { return FName; }
  const TClassInfo* Parent() const { return FParent; }
  bool InheritsFrom(const TClassInfo& Ancestor) const;
  // By class name, compared without regard to case.
  bool InheritsFrom(std::string_view AncestorName) const;
  bool IsComponent() const;

  // The virtual constructor. Null for classes that cannot be created by name.
  bool CanCreate() const { return FFactory != nullptr; }
  // A new instance owned by AOwner; with no owner the caller owns it.
  TComponent* Create(TComponent* AOwner) const;

  // Every published property, ancestors first, each class in declaration order.
  const std::vector<const TPropInfo*>& Properties() const { return FAll; }
  // By name without regard to case; null when the class does not publish it.
  const TPropInfo* FindProperty(std::string_view Name) const;

 private:
  // Hash and equality without regard to ASCII case, usable with string_view keys.
  struct TFoldedHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view S) const;
  };
  struct TFoldedEqual {
    using is_transparent = void;
    bool operator()(std::string_view A, std::string_view B) const;
  };

  std::string_view FName;
  const TClassInfo* FParent = nullptr;
  TFactory FFactory = nullptr;
  std::vector<TPropInfo> FOwn;
  std::vector<const TPropInfo*> FAll;
  std::unordered_map<std::string_view, std::size_t, TFoldedHash, TFoldedEqual> FByName;  // index in FAll
};

// ---------------------------------------------------------------------------------------
// Building a class's table from member pointers.

namespace detail {

template <class C, class G>
decltype(auto) InvokeGet(const C& Obj, G Getter) {
  if constexpr (std::is_member_function_pointer_v<G>) return (Obj.*Getter)();
  else return (Obj.*Getter);
}

template <class C, class S, class V>
void InvokeSet(C& Obj, S Setter, V&& Value) {
  if constexpr (std::is_member_function_pointer_v<S>) (Obj.*Setter)(std::forward<V>(Value));
  else Obj.*Setter = std::forward<V>(Value);
}

template <class P>
using PointeeT = std::remove_cv_t<std::remove_pointer_t<P>>;

[[noreturn]] void ThrowAssignError(const TPersistent* Source, std::string_view DestClass);

}  // namespace detail

template <class C>
class TPropertyTableBuilder {
 public:
  explicit TPropertyTableBuilder(std::vector<TPropInfo>& Out) : FOut(Out) {}

  template <class G, class S = std::nullptr_t>
  TPropInfo& Property(std::string_view Name, G Getter, S Setter = nullptr) {
    using T = std::decay_t<decltype(detail::InvokeGet(std::declval<const C&>(), Getter))>;
    constexpr bool kHasSetter = !std::is_null_pointer_v<S>;
    TPropInfo& p = FOut.emplace_back();
    p.Name = std::string(Name);
    constexpr bool kField = std::is_member_object_pointer_v<G>;
    if constexpr (std::is_base_of_v<TPersistent, T>) {
      // A style value held by value: the owned object is the member itself.
      static_assert(kField, "a style value by value is a data member");
      p.Kind = TPropertyKind::Class;
      p.Field = TFieldType::Object;
      p.ClassType = &T::StaticClassInfo();
      p.TypeName = std::string(T::StaticClassInfo().Name());
      p.GetObj = [Getter](const TPersistent& o) -> TPersistent* {
        return const_cast<T*>(&(static_cast<const C&>(o).*Getter));
      };
      if constexpr (kHasSetter) {
        p.SetObj = [Setter](TPersistent& o, const TPersistent* v) {
          const T* typed = dynamic_cast<const T*>(v);
          if (v && !typed) detail::ThrowAssignError(v, T::StaticClassInfo().Name());
          detail::InvokeSet(static_cast<C&>(o), Setter, typed);
        };
      }
    } else if constexpr (std::is_pointer_v<T>) {
      using X = detail::PointeeT<T>;
      static_assert(std::is_base_of_v<TPersistent, X>, "class properties hold persistent objects");
      p.Kind = TPropertyKind::Class;
      p.ClassType = &X::StaticClassInfo();
      p.TypeName = std::string(X::StaticClassInfo().Name());
      p.GetObj = [Getter](const TPersistent& o) -> TPersistent* {
        return const_cast<X*>(detail::InvokeGet(static_cast<const C&>(o), Getter));
      };
      if constexpr (kHasSetter) {
        p.SetObj = [Setter](TPersistent& o, const TPersistent* v) {
          const X* typed = dynamic_cast<const X*>(v);
          if (v && !typed) detail::ThrowAssignError(v, X::StaticClassInfo().Name());
          detail::InvokeSet(static_cast<C&>(o), Setter, typed);
        };
      }
    } else if constexpr (std::is_same_v<T, std::u16string>) {
      p.Kind = TPropertyKind::String;
      if constexpr (kField) p.Field = TFieldType::String;
      p.TypeName = "string";
      p.GetStr = [Getter](const TPersistent& o) -> std::u16string {
        return detail::InvokeGet(static_cast<const C&>(o), Getter);
      };
      if constexpr (kHasSetter) {
        p.SetStr = [Setter](TPersistent& o, const std::u16string& v) {
          detail::InvokeSet(static_cast<C&>(o), Setter, v);
        };
      }
    } else {
      if constexpr (std::is_same_v<T, bool>) {
        p.Kind = TPropertyKind::Boolean;
      } else if constexpr (std::is_enum_v<T>) {
        p.Kind = TPropertyKind::Enumeration;
        p.Values = &TEnumTraits<T>::Info();
      } else if constexpr (IsEnumSet<T>::value) {
        p.Kind = TPropertyKind::Set;
        p.Values = &TEnumTraits<typename T::Element>::Info();
      } else {
        static_assert(std::is_integral_v<T>, "unsupported property type");
        p.Kind = TPropertyKind::Integer;
      }
      p.TypeName = std::string(TTypeName<T>::Value);
      if constexpr (kField) p.Field = OrdinalField<T>();
      p.GetOrd = [Getter](const TPersistent& o) -> std::int64_t {
        return ToOrd<T>(detail::InvokeGet(static_cast<const C&>(o), Getter));
      };
      if constexpr (kHasSetter) {
        p.SetOrd = [Setter](TPersistent& o, std::int64_t v) {
          detail::InvokeSet(static_cast<C&>(o), Setter, FromOrd<T>(v));
        };
      }
    }
    if constexpr (kField) {
      if constexpr (std::is_same_v<G, S>)
        if (Getter == Setter) p.StoredInPlace();
      if (p.Field != TFieldType::None)
        p.FieldAddress = [Getter](const TPersistent& o) -> const void* {
          if constexpr (std::is_base_of_v<TPersistent, T>)
            return static_cast<const TPersistent*>(&(static_cast<const C&>(o).*Getter));
          else
            return &(static_cast<const C&>(o).*Getter);
        };
    }
    return p;
  }

 private:
  // The storage ToOrd reads, as loaded in place.
  template <class T>
  static constexpr TFieldType OrdinalField() {
    if constexpr (IsEnumSet<T>::value) {
      static_assert(sizeof(T) == sizeof(std::uint32_t) && std::is_trivially_copyable_v<T>);
      return TFieldType::UInt32;
    } else {
      using U = typename std::conditional_t<std::is_enum_v<T>, std::underlying_type<T>, std::type_identity<T>>::type;
      constexpr bool kSigned = std::is_signed_v<U>;
      if constexpr (std::is_same_v<U, bool>) return TFieldType::UInt8;
      else if constexpr (sizeof(U) == 1) return kSigned ? TFieldType::Int8 : TFieldType::UInt8;
      else if constexpr (sizeof(U) == 2) return kSigned ? TFieldType::Int16 : TFieldType::UInt16;
      else if constexpr (sizeof(U) == 4) return kSigned ? TFieldType::Int32 : TFieldType::UInt32;
      else return kSigned ? TFieldType::Int64 : TFieldType::UInt64;
    }
  }
  template <class T>
  static std::int64_t ToOrd(const T& v) {
    if constexpr (IsEnumSet<T>::value) return static_cast<std::int64_t>(v.Bits());
    else return static_cast<std::int64_t>(v);
  }
  template <class T>
  static T FromOrd(std::int64_t v) {
    if constexpr (std::is_same_v<T, bool>) return v != 0;
    else if constexpr (IsEnumSet<T>::value) return T::FromBits(static_cast<std::uint32_t>(v));
    else return static_cast<T>(v);
  }

  std::vector<TPropInfo>& FOut;
};

template <class C, class Publisher>
std::vector<TPropInfo> BuildOwnProperties(Publisher Publish) {
  std::vector<TPropInfo> own;
  if constexpr (!std::is_null_pointer_v<Publisher>) {
    TPropertyTableBuilder<C> builder(own);
    Publish(builder);
  }
  return own;
}

template <class C>
constexpr TClassInfo::TFactory FactoryFor() {
  if constexpr (std::is_base_of_v<TComponent, C> && !std::is_abstract_v<C> &&
                std::is_constructible_v<C, TComponent*>) {
    return [](TComponent* AOwner) -> TComponent* { return new C(AOwner); };
  } else {
    return nullptr;
  }
}

// In the class body: the class's metadata accessors.
#define NUVEK_CLASS(Class)                                           \
 public:                                                             \
  static const ::nuvek::TClassInfo& StaticClassInfo();               \
  const ::nuvek::TClassInfo& ClassInfo() const override;             \
                                                                     \
 private:

// In the class's .cpp, inside namespace nuvek: the table. The last argument is a
// generic lambda taking the builder, or nullptr for a class that publishes nothing new.
#define NUVEK_DEFINE_CLASS(Class, ParentClass, ...)                                     \
  const ::nuvek::TClassInfo& Class::StaticClassInfo() {                                 \
    static const ::nuvek::TClassInfo info(                                              \
        #Class, &ParentClass::StaticClassInfo(), ::nuvek::FactoryFor<Class>(),           \
        ::nuvek::BuildOwnProperties<Class>(__VA_ARGS__));                               \
    return info;                                                                        \
  }                                                                                     \
  const ::nuvek::TClassInfo& Class::ClassInfo() const { return StaticClassInfo(); }

}  // namespace nuvek
