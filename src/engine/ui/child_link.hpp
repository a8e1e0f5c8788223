#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "engine/component.hpp"
#include "engine/game_object.hpp"
#include "engine/json_fields.hpp"
#include "engine/log.hpp"
#include "engine/template.hpp"

namespace engine {

// Binds `out` to the T on the object at a slash path below `self`'s object ("" is the
// object itself), once the template's tree is built. The path is the field `key`, else
// `fallback`; a path that was given but names nothing is logged and leaves `out` as it is.
template <class T>
void linkChild(TemplateContext& context, Component& self, const nlohmann::json& fields,
               const char* key, const std::string& fallback, T*& out) {
    const bool given = fields.is_object() && fields.contains(key);
    const std::string path = field(fields, key, fallback);
    context.later([&self, &out, path, given, key] {
        const GameObject* obj = path.empty() ? &self.gameObject() : self.gameObject().find(path);
        if (T* found = obj ? obj->get<T>() : nullptr)
            out = found;
        else if (given)
            log().warn("\"{}\": {} \"{}\" names no suitable object", self.gameObject().name(), key,
                       path);
    });
}

}  // namespace engine
