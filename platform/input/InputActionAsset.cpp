/*
 * Builds an asset of maps, actions, bindings and control schemes from JSON, and looks its parts up
 * by name or id. FromJson parses the text and hands the document to FromDocument, which reads each
 * object through a Reader, so that a bad field ends in an InputActionError saying where it is.
 * Within a map, actions are read before bindings, because a binding must name an action the map
 * already has. The asset owns its maps and a map owns its actions; lookups return plain pointers
 * to them. Enable and Disable pass from asset to map to action.
 */
#include "platform/input/InputActionAsset.h"

#include <nlohmann/json.hpp>

#include <sstream>

namespace Korvan::Input {

// Compares whole pieces between semicolons, with case and spaces significant: "Pad;Touch" holds
// "Touch" but not "Tou" or "touch". Empty groups yield no piece, so the answer is then false for
// every group.
bool InputBinding::InGroup(const std::string& group) const {
    std::stringstream in(groups);
    std::string g;
    while (std::getline(in, g, ';'))
        if (g == group) return true;
    return false;
}

// --- Map -------------------------------------------------------------------------------------

InputActionMap::InputActionMap(InputActionAsset& asset, std::string name, std::string id)
    : m_Asset(asset), m_Name(std::move(name)), m_Id(std::move(id)) {}

// Name and id are tested together on each action, so an earlier action whose id matches wins over
// a later one whose name matches.
InputAction* InputActionMap::FindAction(std::string_view name, bool throwIfNotFound) const {
    for (auto& a : m_Actions)
        if (a->Name() == name || a->Id() == name) return a.get();
    if (throwIfNotFound)
        throw InputActionError("Input actions '" + m_Asset.Name() + "', map '" + m_Name + "': no action '" +
                               std::string(name) + "'.");
    return nullptr;
}

void InputActionMap::Enable() {
    for (auto& a : m_Actions) a->Enable();
}
void InputActionMap::Disable() {
    for (auto& a : m_Actions) a->Disable();
}
// True only when every action is on: two enabled out of three give false, and so does a map
// without actions.
bool InputActionMap::Enabled() const {
    for (auto& a : m_Actions)
        if (!a->Enabled()) return false;
    return !m_Actions.empty();
}

InputAction& InputActionMap::AddAction(std::string name, std::string id, InputActionType type) {
    // Each action has its own heap allocation, so its address stays the same when the vector
    // grows. The returned reference and the pointers given out by FindAction rely on that. The
    // action also keeps a reference to this map.
    m_Actions.push_back(std::make_unique<InputAction>(*this, std::move(name), std::move(id), type));
    return *m_Actions.back();
}
void InputActionMap::AddBinding(InputBinding binding) { m_Bindings.push_back(std::move(binding)); }

// --- Asset -----------------------------------------------------------------------------------

InputActionAsset::~InputActionAsset() {
    // Actions leave the input system before anything of theirs goes.
    Disable();
}

int InputActionAsset::FindControlSchemeIndex(std::string_view name) const {
    for (size_t i = 0; i < m_Schemes.size(); ++i)
        if (m_Schemes[i].name == name) return static_cast<int>(i);
    return -1;
}

InputActionMap* InputActionAsset::FindActionMap(std::string_view name, bool throwIfNotFound) const {
    for (auto& m : m_Maps)
        if (m->Name() == name || m->Id() == name) return m.get();
    if (throwIfNotFound)
        throw InputActionError("Input actions '" + m_Name + "': no action map '" + std::string(name) + "'.");
    return nullptr;
}

InputAction* InputActionAsset::FindAction(std::string_view name, bool throwIfNotFound) const {
    // Only the first slash splits: "Player/Move/Fast" means action "Move/Fast" in map "Player". An
    // action with a slash in its own name is therefore found only with its map in front.
    if (auto slash = name.find('/'); slash != std::string_view::npos) {
        if (InputActionMap* map = FindActionMap(name.substr(0, slash), throwIfNotFound))
            return map->FindAction(name.substr(slash + 1), throwIfNotFound);
        return nullptr;
    }
    // The inner lookup must not throw, or a miss in the first map would end the search. If two
    // maps have a "Move", the earlier map's is returned.
    for (auto& m : m_Maps)
        if (InputAction* a = m->FindAction(name)) return a;
    if (throwIfNotFound)
        throw InputActionError("Input actions '" + m_Name + "': no action '" + std::string(name) + "'.");
    return nullptr;
}

// Compares addresses, so an action of another asset built from the same JSON is not contained.
bool InputActionAsset::Contains(const InputAction& action) const { return &action.Map().Asset() == this; }

std::vector<InputAction*> InputActionAsset::Actions() const {
    std::vector<InputAction*> out;
    for (auto& m : m_Maps)
        for (auto& a : m->Actions()) out.push_back(a.get());
    return out;
}

void InputActionAsset::Enable() {
    for (auto& m : m_Maps) m->Enable();
}
void InputActionAsset::Disable() {
    for (auto& m : m_Maps) m->Disable();
}

InputActionMap& InputActionAsset::AddMap(std::string name, std::string id) {
    // The map keeps a reference to this asset, which therefore has to stay at one address while
    // its maps exist.
    m_Maps.push_back(std::make_unique<InputActionMap>(*this, std::move(name), std::move(id)));
    return *m_Maps.back();
}

// --- JSON ------------------------------------------------------------------------------------

namespace {
using nlohmann::json;

// Reads the fields of one JSON object, naming it in every error.
class Reader {
public:
    Reader(const json& object, std::string where) : m_Object(object), m_Where(std::move(where)) {
        if (!object.is_object()) Fail("is not a JSON object");
    }
    std::string Required(const char* key) const {
        auto it = m_Object.find(key);
        // A null value fails here as not a string, while Optional treats it as absent. An empty
        // string is accepted.
        if (it == m_Object.end()) Fail(std::string("has no \"") + key + "\"");
        if (!it->is_string()) Fail(std::string("has a \"") + key + "\" that is not a string");
        return it->get<std::string>();
    }
    std::string Optional(const char* key) const {
        auto it = m_Object.find(key);
        if (it == m_Object.end() || it->is_null()) return {};
        if (!it->is_string()) Fail(std::string("has a \"") + key + "\" that is not a string");
        return it->get<std::string>();
    }
    bool Flag(const char* key) const {
        auto it = m_Object.find(key);
        if (it == m_Object.end() || it->is_null()) return false;
        if (!it->is_boolean()) Fail(std::string("has a \"") + key + "\" that is not true or false");
        return it->get<bool>();
    }
    const json& Array(const char* key, bool required) const {
        // Static because the function returns a reference, which would dangle if it pointed to a
        // local array. A null entry is rejected even when the array is optional.
        static const json empty = json::array();
        auto it = m_Object.find(key);
        if (it == m_Object.end()) {
            if (required) Fail(std::string("has no \"") + key + "\" array");
            return empty;
        }
        if (!it->is_array()) Fail(std::string("has a \"") + key + "\" that is not an array");
        return *it;
    }
    [[noreturn]] void Fail(const std::string& what) const { throw InputActionError(m_Where + " " + what + "."); }

private:
    // Held by reference, so the document must outlive the reader; FromJson keeps its root until
    // FromDocument returns.
    const json& m_Object;
    std::string m_Where;
};

InputActionType ParseType(const std::string& type, const Reader& where) {
    if (type == "Value") return InputActionType::Value;
    if (type == "Button") return InputActionType::Button;
    if (type == "PassThrough") return InputActionType::PassThrough;
    where.Fail("has the unknown type \"" + type + "\"");
}
}  // namespace

std::unique_ptr<InputActionAsset> InputActionAsset::FromJson(std::string_view text) {
    json root;
    try {
        root = json::parse(text);
    } catch (const json::exception& e) {  // bad syntax, or a number out of range
        throw InputActionError(std::string("Input actions: the text is not valid JSON (") + e.what() + ").");
    }
    return FromDocument(root);
}

std::unique_ptr<InputActionAsset> InputActionAsset::FromDocument(const json& root) {
    auto asset = std::make_unique<InputActionAsset>();
    // The asset's name is needed for the error label, so a first reader with a plain label fetches
    // it and a second one reports everything after.
    const Reader top(root, "Input actions");
    asset->m_Name = top.Optional("name");
    const std::string label = "Input actions '" + asset->m_Name + "'";
    const Reader assetReader(root, label);

    const json& maps = assetReader.Array("maps", true);
    for (size_t i = 0; i < maps.size(); ++i) {
        // Errors give the map's index until its name is known, as in "map 0", and the name from
        // then on. Actions below follow the same pattern.
        const Reader mapHead(maps[i], label + ": map " + std::to_string(i));
        const std::string mapName = mapHead.Required("name");
        const Reader map(maps[i], label + ", map '" + mapName + "'");
        InputActionMap& m = asset->AddMap(mapName, map.Required("id"));

        const json& actions = map.Array("actions", true);
        for (size_t k = 0; k < actions.size(); ++k) {
            const Reader head(actions[k], label + ", map '" + mapName + "': action " + std::to_string(k));
            const std::string name = head.Required("name");
            const Reader action(actions[k], label + ", map '" + mapName + "': action '" + name + "'");
            InputAction& a = m.AddAction(name, action.Required("id"), ParseType(action.Required("type"), action));
            a.SetDetails(action.Optional("expectedControlType"), action.Optional("processors"),
                         action.Optional("interactions"));
        }

        const json& bindings = map.Array("bindings", true);
        bool inComposite = false;
        for (size_t k = 0; k < bindings.size(); ++k) {
            const Reader b(bindings[k], label + ", map '" + mapName + "': binding " + std::to_string(k));
            InputBinding binding;
            binding.name = b.Optional("name");
            binding.id = b.Optional("id");
            binding.path = b.Required("path");
            binding.interactions = b.Optional("interactions");
            binding.processors = b.Optional("processors");
            binding.groups = b.Optional("groups");
            binding.action = b.Required("action");
            binding.isComposite = b.Flag("isComposite");
            binding.isPartOfComposite = b.Flag("isPartOfComposite");
            // The lookup is left non-throwing so that the error can name the binding by its index.
            // The action may be given by name or by id.
            if (!m.FindAction(binding.action)) b.Fail("names the action '" + binding.action + "', which the map does not have");
            // A composite head opens a run, its parts keep it open and a plain binding closes it.
            // With head, part, plain, part, the last one (index 3) fails.
            if (binding.isPartOfComposite && !inComposite) b.Fail("is part of a composite but follows none");
            if (binding.isComposite) inComposite = true;
            else if (!binding.isPartOfComposite) inComposite = false;
            m.AddBinding(std::move(binding));
        }
    }

    // Without this array the asset simply has no control schemes, as the loop runs zero times.
    const json& schemes = assetReader.Array("controlSchemes", false);
    for (size_t i = 0; i < schemes.size(); ++i) {
        const Reader s(schemes[i], label + ": control scheme " + std::to_string(i));
        InputControlScheme scheme;
        scheme.name = s.Required("name");
        scheme.bindingGroup = s.Optional("bindingGroup");
        const json& devices = s.Array("devices", false);
        for (size_t k = 0; k < devices.size(); ++k) {
            const Reader d(devices[k], label + ": control scheme '" + scheme.name + "': device " + std::to_string(k));
            scheme.devices.push_back({d.Required("devicePath"), d.Flag("isOptional"), d.Flag("isOR")});
        }
        // Schemes are added in document order, so the index from FindControlSchemeIndex matches
        // the position in the JSON array.
        asset->AddControlScheme(std::move(scheme));
    }
    // Reached only when every entry was accepted; an earlier throw destroys the partly built asset
    // along with its pointer.
    return asset;
}

}  // namespace Korvan::Input
