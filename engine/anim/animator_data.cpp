/*
 * Turns JSON text into animator controllers and clips, and keeps the tables that JSON names are
 * looked up in. Load maps a path to a file and caches the result, Parse makes the JSON document,
 * and a Reader walks it: parameters and clips first, because the layers read after them refer to
 * both by name. A bad entry is logged and left out or given a default, while reading goes on with
 * the rest. Behaviour types and components are resolved during parsing, so they must be registered
 * before a file that names them is loaded.
 */
#include "engine/anim/animator_data.h"

#include <algorithm>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/anim/properties.h"
#include "engine/core/application.h"
#include "engine/core/files.h"
#include "engine/core/transform.h"
#include "engine/render/art.h"
#include "engine/render/sprite_renderer.h"

namespace engine::AnimatorData {
namespace {

using nlohmann::json;

// Tables shared by the whole process: behaviour factories by type name, component types by name,
// and the controllers already loaded.
struct Registry {
  // The transparent comparator lets HasBehaviour search with a string_view without building a
  // string.
  std::map<std::string, BehaviourFactory, std::less<>> behaviours;
  // A vector rather than a map because order counts: a curve that names no component takes the
  // first entry here that has the property, so Transform is tried before GameObject and
  // SpriteRenderer.
  std::vector<std::pair<std::string, std::type_index>> components{
      {"Transform", typeid(Transform)}, {"GameObject", typeid(GameObject)}, {"SpriteRenderer", typeid(SpriteRenderer)}};
  std::unordered_map<std::string, std::shared_ptr<AnimatorController>> cache;
};

// A function-local static is built on first use, so registrations made from static initialisers in
// other source files find it ready.
Registry& Reg() {
  static Registry r;
  return r;
}

// Reads one file: logs through `where` (the file and the place in it).
class Reader {
 public:
  explicit Reader(std::string source) : source_(std::move(source)) {}

  void Warn(const std::string& where, const std::string& what) const {
    log::Warning("Animator data " + source_ + ": " + where + ": " + what);
  }

  // A missing key or a null gives the fallback silently; a value of another type gives it with a
  // warning. The exceptions thrown by the type checks never leave this function: the catch below
  // turns them into that warning.
  template <class T>
  T Get(const json& obj, const char* key, T fallback, const std::string& where) const {
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return fallback;
    try {
      if constexpr (std::is_same_v<T, bool>) {
        if (!it->is_boolean()) throw std::runtime_error("not a boolean");
      } else if constexpr (std::is_arithmetic_v<T>) {
        // Without this check the JSON library would convert true to 1 for a float or an int. A
        // fraction still passes for an int and is cut, so 2.7 reads as 2.
        if (!it->is_number()) throw std::runtime_error("not a number");
      } else if constexpr (std::is_same_v<T, std::string>) {
        if (!it->is_string()) throw std::runtime_error("not a string");
      }
      return it->get<T>();
    } catch (const std::exception&) {
      Warn(where, std::string("\"") + key + "\" has the wrong type; the default is kept");
      return fallback;
    }
  }

  // The document root doubles as the base layer, so its "states", "anyState" and "default" fill
  // layer 0, which a new controller already has. Entries of "layers" come on top of it.
  std::shared_ptr<AnimatorController> Controller(const json& doc) {
    auto ctl = std::make_shared<AnimatorController>(Get<std::string>(doc, "name", source_, "the file"));
    Parameters(*ctl, doc);
    Clips(doc);
    Layer(*ctl, ctl->layer(0), doc, "the base layer");
    if (auto it = doc.find("layers"); it != doc.end()) {
      if (!it->is_array()) {
        Warn("\"layers\"", "not an array");
      } else {
        for (size_t i = 0; i < it->size(); ++i) {
          const json& l = (*it)[i];
          std::string where = "layers[" + std::to_string(i) + "]";
          if (!l.is_object()) {
            Warn(where, "not an object");
            continue;
          }
          // The default name counts array positions, so layers[0] becomes "Layer 1", and a skipped
          // entry leaves a gap in the numbers. Each layer is read to its end before the next is
          // added, so this reference is not used across a later AddLayer.
          auto& layer = ctl->AddLayer(Get<std::string>(l, "name", "Layer " + std::to_string(i + 1), where));
          layer.defaultWeight = Get<float>(l, "weight", 1.0f, where);
          Layer(*ctl, layer, l, where);
        }
      }
    }
    return ctl;
  }

  // Does not return null: a value that is not an object gives a clip with just its name, so a
  // state that refers to it still has a clip.
  std::shared_ptr<AnimationClip> Clip(const json& c, std::string name) {
    auto clip = std::make_shared<AnimationClip>(name);
    std::string where = "clip \"" + name + "\"";
    if (!c.is_object()) {
      Warn(where, "not an object");
      return clip;
    }
    float rate = Get<float>(c, "frameRate", 0.0f, where);
    // With frameRate 12 the scale is 1/12, so a key at time 6 lands at 0.5 seconds. A missing,
    // zero or negative rate leaves the scale at 1 and times are read as seconds. The same scale
    // goes to the length, the curve keys and the events.
    float scale = rate > 0 ? 1.0f / rate : 1.0f;  // times in frames when a frame rate is given
    clip->set_length(Get<float>(c, "length", 0.0f, where) * scale);
    clip->wrapMode = Get<bool>(c, "loop", false, where) ? WrapMode::Loop : WrapMode::Once;
    if (auto it = c.find("curves"); it != c.end()) {
      if (!it->is_array()) Warn(where, "\"curves\" is not an array");
      else
        for (size_t i = 0; i < it->size(); ++i)
          Curve(*clip, (*it)[i], scale, where + " curves[" + std::to_string(i) + "]");
    }
    if (auto it = c.find("events"); it != c.end()) {
      if (!it->is_array()) Warn(where, "\"events\" is not an array");
      else
        for (size_t i = 0; i < it->size(); ++i)
          Event(*clip, (*it)[i], scale, where + " events[" + std::to_string(i) + "]");
    }
    return clip;
  }

 private:
  void Parameters(AnimatorController& ctl, const json& doc) {
    auto it = doc.find("parameters");
    if (it == doc.end()) return;
    if (!it->is_array()) return Warn("\"parameters\"", "not an array");
    for (size_t i = 0; i < it->size(); ++i) {
      const json& p = (*it)[i];
      std::string where = "parameters[" + std::to_string(i) + "]";
      std::string name = p.is_object() ? Get<std::string>(p, "name", "", where) : "";
      if (name.empty()) {
        Warn(where, "a parameter needs a \"name\"");
        continue;
      }
      // A parameter without a "type" is a Float, but an unknown type name drops the parameter, and
      // with it the transitions whose conditions name it.
      std::string type = Get<std::string>(p, "type", "Float", where);
      AnimatorControllerParameterType t;
      if (type == "Float") t = AnimatorControllerParameterType::Float;
      else if (type == "Int") t = AnimatorControllerParameterType::Int;
      else if (type == "Bool") t = AnimatorControllerParameterType::Bool;
      else if (type == "Trigger") t = AnimatorControllerParameterType::Trigger;
      else {
        Warn(where, "unknown type \"" + type + "\" (Float, Int, Bool or Trigger)");
        continue;
      }
      auto& param = ctl.AddParameter(name, t);
      if (auto d = p.find("default"); d != p.end()) {
        if (d->is_boolean()) param.defaultBool = d->get<bool>();
        else if (d->is_number()) {
          // A number fills both the float and the int default whatever the parameter's type, so
          // 2.7 gives 2.7 and 2. The int goes through double because a float cannot hold every
          // large int exactly, 16777217 for example.
          param.defaultFloat = d->get<float>();
          param.defaultInt = static_cast<int>(d->get<double>());
        } else Warn(where, "\"default\" is neither a number nor a boolean");
      }
    }
  }

  void Clips(const json& doc) {
    auto it = doc.find("clips");
    if (it == doc.end()) return;
    if (!it->is_object()) return Warn("\"clips\"", "not an object of clips by name");
    // States that name this clip share this one instance, so changing it at run time changes it
    // for all of them.
    for (auto& [name, c] : it->items()) clips_[name] = Clip(c, name);
  }

  // Accepts a clip name or a whole clip written in place. No "clip" or a null is a valid state
  // without a clip and gives no warning; an unknown name warns and also gives null.
  std::shared_ptr<AnimationClip> StateClip(const json& s, const std::string& where) {
    auto it = s.find("clip");
    if (it == s.end() || it->is_null()) return nullptr;
    // A clip written in place takes the state's name and is not added to clips_, so other states
    // cannot refer to it.
    if (it->is_object()) return Clip(*it, Get<std::string>(s, "name", "clip", where));
    if (it->is_string()) {
      auto found = clips_.find(it->get<std::string>());
      if (found != clips_.end()) return found->second;
      Warn(where, "no clip named \"" + it->get<std::string>() + "\"; the state plays none");
      return nullptr;
    }
    Warn(where, "\"clip\" is neither a clip name nor a clip");
    return nullptr;
  }

  // Works in passes: all states, then each state's transitions and behaviours, then the any-state
  // transitions and the default. Without a "states" array it returns at once, and "anyState" and
  // "default" are not read.
  void Layer(AnimatorController& ctl, AnimatorControllerLayer& layer, const json& l, const std::string& layerWhere) {
    auto states = l.find("states");
    if (states == l.end()) return;
    if (!states->is_array()) return Warn(layerWhere, "\"states\" is not an array");
    // States first, so transitions may name states further down.
    std::vector<std::pair<const json*, AnimatorState*>> made;
    for (size_t i = 0; i < states->size(); ++i) {
      const json& s = (*states)[i];
      std::string where = layerWhere + " states[" + std::to_string(i) + "]";
      std::string name = s.is_object() ? Get<std::string>(s, "name", "", where) : "";
      if (name.empty()) {
        Warn(where, "a state needs a \"name\"");
        continue;
      }
      // The first state of a name wins. The later one never enters `made`, so its transitions and
      // behaviours are dropped too rather than added to the first.
      if (layer.FindState(name)) {
        Warn(where, "a second state named \"" + name + "\" is left out");
        continue;
      }
      auto& st = layer.AddState(name, StateClip(s, "state \"" + name + "\""));
      st.speed = Get<float>(s, "speed", 1.0f, "state \"" + name + "\"");
      // Both pointers are used after the loop: one points into the JSON document, which outlives
      // this call, the other to the layer's state, so AddState must not move states added earlier.
      made.push_back({&s, &st});
    }
    for (auto& [s, st] : made) {
      std::string where = "state \"" + st->name() + "\"";
      if (auto t = s->find("transitions"); t != s->end()) {
        if (!t->is_array()) Warn(where, "\"transitions\" is not an array");
        else
          for (size_t i = 0; i < t->size(); ++i)
            Transition(ctl, layer, st, (*t)[i], where + " transitions[" + std::to_string(i) + "]");
      }
      if (auto b = s->find("behaviours"); b != s->end()) {
        if (!b->is_array()) Warn(where, "\"behaviours\" is not an array");
        else
          for (size_t i = 0; i < b->size(); ++i)
            Behaviour(*st, (*b)[i], where + " behaviours[" + std::to_string(i) + "]");
      }
    }
    if (auto any = l.find("anyState"); any != l.end()) {
      if (!any->is_array()) Warn(layerWhere, "\"anyState\" is not an array");
      else
        for (size_t i = 0; i < any->size(); ++i)
          Transition(ctl, layer, nullptr, (*any)[i], layerWhere + " anyState[" + std::to_string(i) + "]");
    }
    // Read last because the name can be resolved only once the layer's states exist.
    std::string def = Get<std::string>(l, "default", "", layerWhere);
    if (!def.empty()) {
      if (auto* st = layer.FindState(def)) layer.SetDefaultState(*st);
      else Warn(layerWhere, "the default state \"" + def + "\" does not exist; the first state is the default");
    }
  }

  // Checks the target and the conditions before it adds anything, so a refused transition leaves
  // nothing half built in the layer. `from` is null for an any-state transition.
  void Transition(AnimatorController& ctl, AnimatorControllerLayer& layer, AnimatorState* from, const json& t,
                  const std::string& where) {
    if (!t.is_object()) return Warn(where, "not an object");
    std::string to = Get<std::string>(t, "to", "", where);
    AnimatorState* dest = to.empty() ? nullptr : layer.FindState(to);
    if (!dest) return Warn(where, "no state \"" + to + "\" in this layer; the transition is left out");
    // A transition with a condition that cannot be read is left out whole: without it the
    // transition would fire at once.
    std::vector<AnimatorCondition> conditions;
    if (auto c = t.find("conditions"); c != t.end()) {
      if (!c->is_array()) return Warn(where, "\"conditions\" is not an array; the transition is left out");
      for (size_t i = 0; i < c->size(); ++i) {
        const json& cond = (*c)[i];
        std::string cw = where + " conditions[" + std::to_string(i) + "]";
        // A condition that is not an object gets an empty parameter name. Parameters leaves out
        // nameless entries, so this matches none and the whole transition is refused below.
        std::string param = cond.is_object() ? Get<std::string>(cond, "parameter", "", cw) : "";
        bool known = false;
        for (auto& p : ctl.parameters()) known = known || p.name == param;
        if (!known) return Warn(cw, "no parameter \"" + param + "\"; the transition is left out");
        std::string mode = Get<std::string>(cond, "mode", "If", cw);
        static const std::pair<const char*, AnimatorConditionMode> kModes[] = {
            {"If", AnimatorConditionMode::If},           {"IfNot", AnimatorConditionMode::IfNot},
            {"Greater", AnimatorConditionMode::Greater}, {"Less", AnimatorConditionMode::Less},
            {"Equals", AnimatorConditionMode::Equals},   {"NotEqual", AnimatorConditionMode::NotEqual}};
        const AnimatorConditionMode* m = nullptr;
        for (auto& [n, v] : kModes)
          if (mode == n) m = &v;
        if (!m) return Warn(cw, "unknown mode \"" + mode + "\"; the transition is left out");
        AnimatorCondition ac;
        ac.mode = *m;
        ac.parameter = param;
        ac.threshold = Get<float>(cond, "threshold", 0.0f, cw);
        conditions.push_back(ac);
      }
    }
    AnimatorStateTransition& tr = from ? from->AddTransition(*dest) : layer.AddAnyStateTransition(*dest);
    // Tested with contains instead of relying on a fallback, so that a transition without the key
    // never has SetExitTime called on it. A null counts as present and sets 1.
    if (t.contains("exitTime")) tr.SetExitTime(Get<float>(t, "exitTime", 1.0f, where));
    tr.hasFixedDuration = Get<bool>(t, "fixedDuration", true, where);
    tr.duration = Get<float>(t, "duration", 0.0f, where);
    tr.offset = Get<float>(t, "offset", 0.0f, where);
    tr.canTransitionToSelf = Get<bool>(t, "canTransitionToSelf", true, where);
    for (auto& c : conditions) tr.AddCondition(c.mode, c.threshold, c.parameter);
  }

  void Behaviour(AnimatorState& st, const json& b, const std::string& where) {
    std::string type = b.is_object() ? Get<std::string>(b, "type", "", where) : "";
    auto& reg = Reg().behaviours;
    auto it = reg.find(type);
    if (it == reg.end()) return Warn(where, "no behaviour type \"" + type + "\" is registered; it is left out");
    // The factory gets a copy without "type", so it sees just the behaviour's own settings.
    json settings = b;
    settings.erase("type");
    try {
      // The text passed last already holds the source and the place in it, the form in which
      // WarnUnknownFields expects its `where`.
      it->second(st, settings, source_ + ": " + where);
    } catch (const std::exception& e) {
      // A factory that throws costs the state this one behaviour; the rest of the file is still
      // read.
      Warn(where, std::string("the behaviour could not be made: ") + e.what());
    }
  }

  // The component type and the channel-free property a curve names.
  const AnimatableProperty* Property(const json& c, const std::string& prop, std::string* typeName,
                                     const std::string& where) {
    // Walks the components in registration order, skipping those of another name when the curve
    // gives one. `typeName` is written only when a property is found.
    auto& comps = Reg().components;
    std::string comp = Get<std::string>(c, "component", "", where);
    for (auto& [n, type] : comps) {
      if (!comp.empty() && n != comp) continue;
      if (auto* p = AnimatableProperties::Find(type, prop)) {
        *typeName = n;
        return p;
      }
    }
    // Warns only about a component name that is not registered. When the component is known but
    // lacks the property, the null result alone makes Curve report it.
    if (!comp.empty() && std::none_of(comps.begin(), comps.end(), [&](auto& e) { return e.first == comp; }))
      Warn(where, "unknown component \"" + comp + "\"");
    return nullptr;
  }

  // Finds the property, checks the keys, then stores either one curve of object references or one
  // float curve per channel.
  void Curve(AnimationClip& clip, const json& c, float scale, const std::string& where) {
    if (!c.is_object()) return Warn(where, "not an object");
    std::string path = Get<std::string>(c, "path", "", where);
    std::string prop = Get<std::string>(c, "property", "", where);
    int channel = -1;  // the whole property unless ".x" and the like name one channel
    std::string base = prop;
    // Matches a dot followed by exactly one character: "position.x" gives base "position" and
    // channel 0, "color.a" gives base "color" and channel 3. A name without such an ending stays
    // whole, with channel -1.
    if (auto dot = prop.rfind('.'); dot != std::string::npos && dot + 2 == prop.size()) {
      static const std::string kChannels = "xyzw";
      static const std::string kColour = "rgba";
      char ch = prop.back();
      channel = kChannels.find(ch) != std::string::npos ? static_cast<int>(kChannels.find(ch))
                                                        : static_cast<int>(kColour.find(ch));
      base = prop.substr(0, dot);
    }
    std::string typeName;
    const AnimatableProperty* p = Property(c, base, &typeName, where);
    // Refuses a channel the property does not have, such as ".z" on one with two channels, and any
    // channel of an object property, which counts 0 channels.
    if (!p || (channel >= 0 && (p->channels == 0 || channel >= p->channels))) {
      return Warn(where, "nothing animatable named \"" + prop + "\"; the curve is left out");
    }
    // The search cannot fail: Property took typeName from this same list, and nothing is
    // registered in between.
    auto type = std::find_if(Reg().components.begin(), Reg().components.end(),
                             [&](auto& e) { return e.first == typeName; })
                    ->second;
    auto keys = c.find("keys");
    if (keys == c.end() || !keys->is_array() || keys->empty())
      return Warn(where, "\"keys\" must be a non-empty array of [time, value...]");

    if (p->channels == 0) {  // object keys: art keys
      float height = Get<float>(c, "height", 1.0f, where);
      std::vector<ObjectReferenceKeyframe> out;
      for (auto& k : *keys) {
        if (!k.is_array() || k.size() != 2 || !k[0].is_number() || !k[1].is_string()) {
          Warn(where, "a sprite key is [time, \"art key\"]; one is left out");
          continue;
        }
        out.push_back({k[0].get<float>() * scale, Art::Get(k[1].get<std::string>(), height)});
      }
      // When every key was refused the clip gets no curve at all, not an empty one.
      if (!out.empty()) clip.SetObjectCurve(path, type, base, std::move(out));
      return;
    }

    int width = channel >= 0 ? 1 : p->channels;
    std::string interp = Get<std::string>(c, "interpolation", "linear", where);
    if (interp != "linear" && interp != "smooth" && interp != "step") {
      Warn(where, "unknown interpolation \"" + interp + "\" (linear, smooth or step); linear is used");
      interp = "linear";
    }
    // One list of (time, value) pairs per channel. A key [1, 5, 6, 7] of a three-channel property
    // adds (1, 5), (1, 6) and (1, 7) to the three lists, before scaling of the time.
    std::vector<std::vector<std::pair<float, float>>> points(static_cast<size_t>(width));
    for (auto& k : *keys) {
      bool ok = k.is_array() && k.size() >= 2 && std::all_of(k.begin(), k.end(), [](auto& v) { return v.is_number(); });
      // A colour may leave its alpha out.
      size_t given = ok ? k.size() - 1 : 0;
      // Holds only for the whole colour: "color.r" has width 1 and needs exactly one number. For
      // [2, 1, 0.5, 0] three values are given, and the loop below fills the fourth, alpha, with 1.
      bool colourWithoutAlpha = base == "color" && width == 4 && given == 3;
      if (!ok || (given != static_cast<size_t>(width) && !colourWithoutAlpha)) {
        Warn(where, "a key is [time, " + std::to_string(width) + " number(s)]; one is left out");
        continue;
      }
      float t = k[0].get<float>() * scale;
      for (int i = 0; i < width; ++i)
        points[static_cast<size_t>(i)].push_back({t, static_cast<size_t>(i) < given ? k[static_cast<size_t>(i) + 1].get<float>() : 1.0f});
    }
    // Indexed by channel, so a property read as a whole may have at most four channels.
    static const char* kNames = "xyzw";
    for (int i = 0; i < width; ++i) {
      auto& pts = points[static_cast<size_t>(i)];
      // An accepted key adds a point to every channel, so the lists are all empty or all filled.
      // This return can happen only in the first round, before any curve is set.
      if (pts.empty()) return;
      std::vector<Keyframe> frames;
      for (size_t j = 0; j < pts.size(); ++j) {
        Keyframe kf(pts[j].first, pts[j].second);
        if (interp == "step") {
          kf.outTangent = AnimationCurve::kStepped;
        } else if (interp == "linear") {
          // Tangents equal to the slope towards each neighbour make the segments straight. For
          // points (0, 0), (0.5, 2) and (1.5, 1) the middle key gets 4 coming in and -1 going out.
          // The outer sides of the first and last key have no neighbour and keep their defaults.
          if (j > 0) kf.inTangent = Slope(pts[j - 1], pts[j]);
          if (j + 1 < pts.size()) kf.outTangent = Slope(pts[j], pts[j + 1]);
        }  // smooth: flat tangents ease in and out of every key
        frames.push_back(kf);
      }
      // A curve for one channel keeps the name as the file spells it, such as "color.r". A whole
      // property is split with x, y, z and w even for a colour, giving "color.x" to "color.w".
      std::string channelName = channel >= 0 ? prop : p->channels == 1 ? base : base + "." + kNames[i];
      clip.SetCurve(path, type, channelName, AnimationCurve(std::move(frames)));
    }
  }

  // Value change per second from a to b: (0, 1) to (0.5, 3) gives 4. Two keys at the same time, or
  // out of order, give 0 instead of a division by zero or a reversed slope.
  static float Slope(std::pair<float, float> a, std::pair<float, float> b) {
    float dt = b.first - a.first;
    return dt > 0 ? (b.second - a.second) / dt : 0.0f;
  }

  // Only "function" is required; the parameters fall back to 0, 0 and an empty string. The time is
  // scaled like curve keys, so both stay aligned when given in frames.
  void Event(AnimationClip& clip, const json& e, float scale, const std::string& where) {
    if (!e.is_object()) return Warn(where, "not an object");
    AnimationEvent ev;
    ev.time = Get<float>(e, "time", 0.0f, where) * scale;
    ev.functionName = Get<std::string>(e, "function", "", where);
    if (ev.functionName.empty()) return Warn(where, "an event needs a \"function\"");
    ev.intParameter = Get<int>(e, "int", 0, where);
    ev.floatParameter = Get<float>(e, "float", 0.0f, where);
    ev.stringParameter = Get<std::string>(e, "string", "", where);
    clip.AddEvent(std::move(ev));
  }

  std::string source_;
  // The document's named clips, filled by Clips before any layer is read. It stays empty when the
  // Reader serves ParseClip.
  std::map<std::string, std::shared_ptr<AnimationClip>> clips_;
};

std::shared_ptr<AnimatorController> Empty(std::string_view source) {
  auto ctl = std::make_shared<AnimatorController>(std::string(source));
  return ctl;
}

}  // namespace

// Builds a new controller on each call and does not touch the cache. The Reader is a temporary;
// clips in use live on through the states' shared pointers.
std::shared_ptr<AnimatorController> Parse(std::string_view text, std::string_view source) {
  json doc;
  try {
    doc = engine::json::ParseObject(text);
  } catch (const std::exception& e) {
    log::Error("Animator data " + std::string(source) + ": not a JSON object (" + e.what() +
               "); the controller is empty");
    return Empty(source);
  }
  return Reader(std::string(source)).Controller(doc);
}

std::shared_ptr<AnimationClip> ParseClip(const nlohmann::json& clip, std::string name, std::string_view source) {
  return Reader(std::string(source)).Clip(clip, std::move(name));
}

// The cache key is the path as given, without ".json", so two spellings of one path are loaded
// separately. Callers using the same path share one controller.
std::shared_ptr<AnimatorController> Load(std::string_view path) {
  auto& cache = Reg().cache;
  std::string key(path);
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  std::string file = files::SafePath(Application::assetsPath(), key + ".json");
  std::shared_ptr<AnimatorController> ctl;
  // SafePath answers with an empty string when it refuses a path, which is kept apart from a file
  // that cannot be read so that the log tells them apart.
  if (file.empty()) {
    log::Error("Animator data: refused the path \"" + key + "\"; the controller is empty");
    ctl = Empty(key);
  } else if (auto text = files::ReadText(file)) {
    ctl = Parse(*text, key);
  } else {
    log::Error("Animator data: no file " + file + "; the controller is empty");
    ctl = Empty(key);
  }
  // Failures are stored too: a missing file is logged once, and later calls get the same empty
  // controller until ClearCache.
  cache[key] = ctl;
  return ctl;
}

// Controllers already handed out stay alive with their owners; the next Load of a path reads the
// file again and makes a separate controller. Registered behaviours and components are kept.
void ClearCache() { Reg().cache.clear(); }

// A second registration of a type replaces the factory for files parsed from then on.
void RegisterBehaviour(std::string type, BehaviourFactory factory) { Reg().behaviours[std::move(type)] = std::move(factory); }

bool HasBehaviour(std::string_view type) { return Reg().behaviours.find(type) != Reg().behaviours.end(); }

// A known name gets its new type in place and so keeps its turn in the search; a new name goes
// last, so earlier components win for curves that name none.
void RegisterComponent(std::string name, std::type_index type) {
  for (auto& e : Reg().components)
    if (e.first == name) {
      e.second = type;
      return;
    }
  Reg().components.emplace_back(std::move(name), type);
}

namespace detail {
// Compares key names only, not values, and just logs: `settings` is left as it is. `known` is an
// object whose keys are the fields the type accepts.
void WarnUnknownFields(const nlohmann::json& settings, const nlohmann::ordered_json& known, std::string_view type,
                       std::string_view where) {
  for (auto& [k, v] : settings.items())
    if (!known.contains(k))
      log::Warning("Animator data " + std::string(where) + ": " + std::string(type) + " has no field \"" + k + "\"");
}
}  // namespace detail

}  // namespace engine::AnimatorData
