/*
 * Reads named assets from JSON into a table by kind and name, and hands them out by lookup. Kinds
 * are registered first, each with a factory and the section that lists its entries. LoadText
 * checks the entries, lets a FileLoader make them, and moves them into the table only when no
 * error was collected, so a refused text adds nothing. While that runs, references go through the
 * FileLoader, which tries the same text before the library. LoadTemplates follows the same
 * all-or-nothing rule for a folder, one template per file.
 */
#include "engine/scene/AssetLibrary.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/scene/ErrorList.h"
#include "engine/scene/JsonFile.h"
#include "engine/scene/Template.h"

#include <algorithm>
#include <exception>

namespace engine {

// Makes the entries of one assets file, each at most once, in file order or earlier when
// another entry names it.
class AssetLibrary::FileLoader : public RefResolver {
public:
    // An entry goes from Waiting to Making, then to Made or Failed, and never back; Making marks
    // those whose factory is still on the call stack.
    enum class State { Waiting, Making, Made, Failed };
    struct Entry {
        const Kind* kind = nullptr;
        std::string name;
        // Points into the document that LoadText holds, which has to outlive the loader.
        const Json* json = nullptr;
        std::string where;
        State state = State::Waiting;
        std::unique_ptr<Asset> made;
    };

    FileLoader(const AssetLibrary& library, ErrorList& errors) : library_(library), errors_(errors) {}

    // The caller checks Has first: a second entry of the same kind and name would take over the
    // first one's place in byKind_.
    void Add(const Kind& kind, std::string name, const Json& json, std::string where) {
        auto entry = std::make_unique<Entry>();
        entry->kind = &kind;
        entry->name = name;
        entry->json = &json;
        entry->where = std::move(where);
        byKind_[kind.name][name] = entry.get();
        entries_.push_back(std::move(entry));
    }
    bool Has(const std::string& kind, const std::string& name) const {
        auto k = byKind_.find(kind);
        return k != byKind_.end() && k->second.count(name);
    }
    // Entries already made because an earlier one named them are skipped. A failed entry does not
    // stop the loop, so one load reports the others that fail as well.
    void MakeAll() {
        for (auto& entry : entries_)
            if (entry->state == State::Waiting)
                Make(*entry);
    }
    std::vector<std::unique_ptr<Entry>>& Entries() { return entries_; }

    GameObject* ResolveObject(const Json&, std::string& error) override {
        error = "an asset cannot refer to a scene object";
        return nullptr;
    }
    // Makes a named entry on demand, so the order in the file does not matter: if the first entry
    // names the third, the third is made in the middle of the first, and MakeAll later passes over
    // it.
    void* ResolveAsset(std::string_view kind, const Json& key, std::string& error) override {
        if (key.is_string()) {
            auto k = byKind_.find(kind);
            if (k != byKind_.end()) {
                auto e = k->second.find(key.get<std::string>());
                if (e != k->second.end()) {
                    Entry& entry = *e->second;
                    if (entry.state == State::Waiting)
                        Make(entry);
                    // Becomes void* by way of Asset*, like the library's results below, so the
                    // receiver has to cast back to Asset* before going to a narrower type.
                    if (entry.state == State::Made)
                        return static_cast<Asset*>(entry.made.get());
                    // If a names b and b names a, making a starts b, which finds a still in Making
                    // and gets the first message; a Failed entry gives the second.
                    error =
                        entry.state == State::Making
                            ? std::string(kind) + " " + Quote(key.get<std::string>()) +
                                  " refers back to itself"
                            : std::string(kind) + " " + Quote(key.get<std::string>()) + " is refused itself";
                    return nullptr;
                }
            }
        }
        return static_cast<Asset*>(library_.Resolve(kind, key, error));
    }

private:
    void Make(Entry& entry) {
        // Set before the factory runs, because the factory can come back through ResolveAsset and
        // has to find this entry in progress.
        entry.state = State::Making;
        std::string error;
        try {
            entry.made = entry.kind->factory(*entry.json, *this, error);
        } catch (const std::exception& e) {
            // A reader that let a library fault through: still a refused entry, named.
            entry.made.reset();
            error = std::string("cannot be read: ") + e.what();
        }
        if (!entry.made && error.empty())
            error = "nothing was made from this entry";
        // An error outweighs a result: an asset returned along with a message is dropped too.
        if (!error.empty()) {
            entry.made.reset();
            entry.state = State::Failed;
            errors_.Add(entry.where + ": " + error);
            return;
        }
        // The name in the file replaces whatever name the factory gave.
        entry.made->SetName(entry.name);
        entry.state = State::Made;
    }

    const AssetLibrary& library_;
    ErrorList& errors_;
    std::vector<std::unique_ptr<Entry>> entries_;
    std::map<std::string, std::map<std::string, Entry*>, std::less<>> byKind_;
};

AssetLibrary::AssetLibrary() {
    // The factory puts loading_ into the template's source label, and LoadText fills it only while
    // entries are being made. The lambda holds this, so the library must stay at one address.
    RegisterKind(
        Template::AssetKind, [this](const Json& entry, std::string& error) -> std::unique_ptr<Asset> {
            for (const auto& [key, value] : entry.items())
                if (key != "name" && key != "object") {
                    error =
                        "unknown key " + Quote(key) + " in a template entry (it has \"name\" and \"object\")";
                    return nullptr;
                }
            auto object = entry.find("object");
            if (object == entry.end() || !object->is_object()) {
                error = "a template entry needs \"object\": the root object of its tree";
                return nullptr;
            }
            const std::string name = entry["name"].get<std::string>();
            return std::make_unique<Template>(name, *object, loading_ + " (template " + Quote(name) + ")");
        });
}

AssetLibrary::~AssetLibrary() = default;

// Registering a kind again replaces its section and factory in place. Without a section, the kind
// plus an s is used: material gives materials.
void AssetLibrary::RegisterKind(std::string kind, Factory factory, std::string section) {
    if (section.empty())
        section = kind + "s";
    for (auto& k : kinds_)
        if (k.name == kind) {
            k = Kind{std::move(kind), std::move(section), std::move(factory)};
            return;
        }
    kinds_.push_back(Kind{std::move(kind), std::move(section), std::move(factory)});
}

// Wraps the factory in one that ignores the resolver, so kinds without references share the same
// table and the same call in Make.
void AssetLibrary::RegisterKind(std::string kind, PlainFactory factory, std::string section) {
    RegisterKind(std::move(kind),
                 Factory([factory = std::move(factory)](const Json& entry, RefResolver&, std::string& error) {
                     return factory(entry, error);
                 }),
                 std::move(section));
}

bool AssetLibrary::HasKind(std::string_view kind) const {
    return std::any_of(kinds_.begin(), kinds_.end(), [&](const Kind& k) { return k.name == kind; });
}

const AssetLibrary::Kind* AssetLibrary::KindOfSection(std::string_view section) const {
    for (const auto& k : kinds_)
        if (k.section == section)
            return &k;
    return nullptr;
}

bool AssetLibrary::LoadFile(const std::filesystem::path& file, std::string& error) {
    std::string text;
    return ReadTextFile(file, text, error) && LoadText(text, file.string(), error);
}

bool AssetLibrary::LoadText(std::string_view text, const std::string& label, std::string& error) {
    Json document;
    if (!ParseJsonText(text, label, document, error))
        return false;
    if (!document.is_object()) {
        error = label +
                ": an assets file must be a JSON object of sections {\"materials\": [...], ...}, got " +
                detail::Kind(document);
        return false;
    }
    ErrorList errors;
    // Declared after document and errors, both of which it refers to, so it is destroyed before
    // them.
    FileLoader loader(*this, errors);
    std::vector<std::string> sections;
    for (const auto& k : kinds_)
        sections.push_back(k.section);
    for (const auto& [section, list] : document.items()) {
        const Kind* kind = KindOfSection(section);
        if (!kind) {
            errors.Add(label + ": unknown section " + Quote(section) + Suggest(section, sections));
            continue;
        }
        if (!list.is_array()) {
            errors.Add(label + ": section " + Quote(section) + " must be a list of entries, got " +
                       detail::Kind(list));
            continue;
        }
        for (std::size_t i = 0; i < list.size(); ++i) {
            std::string where = label + ": " + section + "[" + std::to_string(i) + "]";
            const Json& entry = list[i];
            auto name = entry.is_object() ? entry.find("name") : entry.end();
            // The order of the tests matters: name is followed only once the entry is known to be
            // an object that has the key.
            if (!entry.is_object() || name == entry.end() || !name->is_string() ||
                name->get<std::string>().empty()) {
                errors.Add(where + ": an entry must be a JSON object with a non-empty \"name\", got " +
                           detail::Kind(entry));
                continue;
            }
            const std::string n = name->get<std::string>();
            where += " " + Quote(n);
            if (Find(kind->name, n))
                errors.Add(where + ": a " + kind->name + " of this name was loaded before");
            else if (loader.Has(kind->name, n))
                errors.Add(where + ": the name is used twice in this file");
            else
                loader.Add(*kind, n, entry, where);
        }
    }
    // Factories run only when all sections and entries passed the checks; otherwise a reference to
    // a rejected entry would raise a second, misleading error.
    if (errors.Empty()) {
        loading_ = label;
        loader.MakeAll();
        loading_.clear();
    }
    if (!errors.Empty()) {
        error = errors.Text();
        return false;
    }
    // With no errors, each entry is Made. Moving the owner does not move the asset, so pointers
    // that ResolveAsset handed to other assets stay valid.
    for (auto& entry : loader.Entries())
        assets_[entry->kind->name][entry->name] = std::move(entry->made);
    return true;
}

bool AssetLibrary::LoadTemplates(const std::filesystem::path& folder, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        error = folder.string() + ": no such folder of templates";
        return false;
    }
    std::vector<std::filesystem::path> files;
    // Sub-folders group templates (levels/, scenery/); a name stays unique across all of them.
    for (const auto& item : std::filesystem::recursive_directory_iterator(folder, ec))
        if (item.is_regular_file() && item.path().extension() == ".json")
            files.push_back(item.path());
    // Directory order is unspecified; sorting fixes the order of the messages and which of two
    // files with the same name gets the blame.
    std::sort(files.begin(), files.end());
    ErrorList errors;
    std::vector<std::unique_ptr<Template>> made;
    for (const auto& file : files) {
        Json root;
        std::string problem;
        if (!ReadJsonFile(file, root, problem)) {
            errors.Add(problem);
            continue;
        }
        if (!root.is_object()) {
            errors.Add(file.string() + ": a template file must hold one object {\"id\": ..., ...}, got " +
                       detail::Kind(root));
            continue;
        }
        // The file name without its extension names the template: levels/cave.json becomes cave
        // and clashes with scenery/cave.json.
        const std::string name = file.stem().string();
        const auto sameName = [&](const auto& t) {
            return t->Name() == name;
        };
        if (Find(Template::AssetKind, name)) {
            errors.Add(file.string() + ": a template named " + Quote(name) + " was loaded before");
            continue;
        }
        // Templates of this call are not in the library yet, so Find cannot see them and they are
        // searched separately.
        if (const auto twin = std::find_if(made.begin(), made.end(), sameName); twin != made.end()) {
            errors.Add(file.string() + ": a template named " + Quote(name) + " is also " + (*twin)->Source());
            continue;
        }
        made.push_back(std::make_unique<Template>(name, std::move(root), file.string()));
    }
    if (!errors.Empty()) {
        error = errors.Text();
        return false;
    }
    for (auto& t : made) {
        const std::string name = t->Name();
        assets_[Template::AssetKind][name] = std::move(t);
    }
    return true;
}

// Takes ownership in any case: a refused asset is destroyed with the call. The kind is not checked
// against the registered ones.
Asset* AssetLibrary::Add(std::string_view kind, std::unique_ptr<Asset> asset, std::string& error) {
    if (!asset || asset->Name().empty()) {
        error = "an asset needs a name";
        return nullptr;
    }
    if (Find(kind, asset->Name())) {
        error = "a " + std::string(kind) + " named " + Quote(asset->Name()) + " exists already";
        return nullptr;
    }
    Asset* raw = asset.get();
    assets_[std::string(kind)][asset->Name()] = std::move(asset);
    return raw;
}

Asset* AssetLibrary::Find(std::string_view kind, std::string_view name) const {
    auto k = assets_.find(kind);
    if (k == assets_.end())
        return nullptr;
    auto a = k->second.find(name);
    return a == k->second.end() ? nullptr : a->second.get();
}

std::vector<std::string> AssetLibrary::Names(std::string_view kind) const {
    std::vector<std::string> names;
    if (auto k = assets_.find(kind); k != assets_.end())
        for (const auto& [name, asset] : k->second)
            names.push_back(name);
    return names;
}

// Sees only what is in the library. While a text loads, its own entries are found by the
// FileLoader first, and they are missing from the suggestions given here.
Asset* AssetLibrary::Resolve(std::string_view kind, const Json& key, std::string& error) const {
    if (!key.is_string()) {
        error = "expected the name of a " + std::string(kind) + ", got " + detail::Kind(key);
        return nullptr;
    }
    const std::string name = key.get<std::string>();
    if (Asset* found = Find(kind, name))
        return found;
    const auto known = Names(kind);
    error = "no " + std::string(kind) + " named " + Quote(name) +
            (known.empty() ? " (none is loaded)" : Suggest(name, known));
    return nullptr;
}

// Tries a copy of each template in the given world and goes on after a failure, so all problems
// come back in one text. The loading methods do not call BuildCopy themselves, so a tree that
// cannot be built may pass them and be reported here.
bool AssetLibrary::ValidateTemplates(World& world, std::string& error) const {
    ErrorList errors;
    if (auto k = assets_.find(Template::AssetKind); k != assets_.end())
        for (const auto& [name, asset] : k->second) {
            std::string problem;
            if (!static_cast<const Template&>(*asset).BuildCopy(world, problem))
                errors.Add(problem);
        }
    if (errors.Empty())
        return true;
    error = errors.Text();
    return false;
}

} // namespace engine
