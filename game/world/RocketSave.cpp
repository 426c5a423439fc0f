/*
 * Keeps rocket designs as files and moves them between the disk and the assembly area. DesignFiles
 * turns names into paths and deletes, renames, copies and lists the files; RocketSave turns the
 * parts under "Construction" into a SavedRocket and builds them again from one. MarkMainVehicle
 * sets the isPartOfMainRocket marks by which SaveFile filters, so a part left unmarked is not
 * written. CallScene::CurrentRocket is the shared name: Update copies it from the design-name
 * field, LoadFile sets it and SaveFile reads it.
 */
#include "game/world/RocketSave.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <system_error>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "engine/render/Camera.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/flight/StagingParts.h"
#include "game/vehicle/AssemblyBuilder.h"
#include "game/vehicle/BuildData.h"
#include "game/vehicle/Part.h"
#include "game/vehicle/Utility.h"
#include "game/vehicle/VehicleLinks.h"
#include "game/world/CallScene.h"
#include "game/world/ListButtonTemplate.h"
#include "game/world/LoadButtonScroll.h"
#include "game/world/ThumbTaker.h"

namespace orvanta {
namespace fs = std::filesystem;
namespace {

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Looks at the directory entry itself and not at what a link points to, so a broken link still
// counts as taking up its name.
bool Exists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

// Nanoseconds since 1970 of the file's creation where the file system records it, else of its
// last change of content.
int64_t CreationTime(const fs::path& path) {
    struct statx st {};
    // A file that cannot be examined gets 0, which a newest-first list puts behind every file
    // dated after 1970.
    if (statx(AT_FDCWD, path.c_str(), 0, STATX_BTIME | STATX_MTIME, &st) != 0) return 0;
    const statx_timestamp& t = (st.stx_mask & STATX_BTIME) ? st.stx_btime : st.stx_mtime;
    return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// The count uses the file clock's own ticks and epoch, so it compares only with other results of
// this function and not with CreationTime. ListDesigns therefore takes one of the two for a whole
// list.
int64_t LastWriteTime(const fs::path& path) {
    std::error_code ec;
    const fs::file_time_type time = fs::last_write_time(path, ec);
    return ec ? 0 : static_cast<int64_t>(time.time_since_epoch().count());
}

// The build camera faces the design: its pivot (the main camera's parent) moves to the centre
// minus 10 units along the pivot's forward direction.
void PlaceBuildCamera(const engine::Vector3& centre) {
    engine::Camera* camera = engine::Camera::main();
    engine::Transform* pivot = camera ? camera->transform().parent() : nullptr;
    // Only the position changes, so the centre ends up 10 units ahead of the pivot: with the
    // centre at (0, 5, 0) and forward (0, 0, 1) the pivot goes to (0, 5, -10).
    if (pivot) pivot->setPosition(centre - pivot->forward() * 10.0f);
}

}  // namespace

// --- DesignFiles ---------------------------------------------------------------------------------

fs::path DesignFiles::SavesFolder() { return engine::Paths::DataRoot() / "Rockets" / "Saves"; }
fs::path DesignFiles::ThumbsFolder() { return engine::Paths::DataRoot() / "Rockets" / "Thumbs"; }
fs::path DesignFiles::PersistentPath() {
    return engine::Paths::DataRoot() / "Rockets" / "Persistent" / (std::string(kPersistentName) + ".build");
}

// The name is joined to a folder with the path operator "/", where a leading slash would replace
// the folder and an inner one would lead into a subfolder. Without separators it stays a single
// path component.
bool DesignFiles::IsPlainName(std::string_view name) {
    return name != ".." && name.find('/') == std::string_view::npos && name.find('\\') == std::string_view::npos;
}

std::optional<fs::path> DesignFiles::DesignPath(std::string_view name) {
    if (!IsPlainName(name)) {
        engine::Log::Warning("Design name " + Quoted(name) + " refused: a design name holds no \"/\" or \"\\\" and is not \"..\"");
        return std::nullopt;
    }
    // The suffix is added as text, so a dot in the name survives: "v1.2" becomes "v1.2.build".
    return SavesFolder() / (std::string(name) + ".build");
}

std::optional<fs::path> DesignFiles::ThumbPath(std::string_view name) {
    if (!IsPlainName(name)) {
        engine::Log::Warning("Thumbnail name " + Quoted(name) + " refused: a design name holds no \"/\" or \"\\\" and is not \"..\"");
        return std::nullopt;
    }
    return ThumbsFolder() / (std::string(name) + ".png");
}

bool DesignFiles::DeleteCraftFile(std::string_view name) {
    const std::optional<fs::path> design = DesignPath(name);
    if (!design) return false;
    std::error_code ec;
    // remove returns false both on an error and when there was nothing to delete; ec is set only
    // for the error, which is how the message tells them apart.
    if (!fs::remove(*design, ec)) {
        engine::Log::Warning("Design " + design->string() + " not deleted: " + (ec ? ec.message() : "there is no such file"));
        return false;
    }
    // Dereferenced without a test because DesignPath has accepted the same name by the same rule.
    const fs::path thumb = *ThumbPath(name);
    // A thumbnail that stays behind is only logged: the design is already gone, and that is what
    // the result reports.
    if (Exists(thumb) && !fs::remove(thumb, ec))
        engine::Log::Warning("Thumbnail " + thumb.string() + " not deleted: " + ec.message());
    return true;
}

bool DesignFiles::RenameCraftFile(std::string_view oldname, std::string_view newname) {
    const std::optional<fs::path> from = DesignPath(oldname);
    const std::optional<fs::path> to = DesignPath(newname);
    if (!from || !to) return false;
    const std::string what = "Design " + from->string() + " not renamed to " + Quoted(newname) + ": ";
    if (!Exists(*from)) {
        engine::Log::Warning(what + "there is no such file");
        return false;
    }
    // A rename on POSIX silently replaces an existing target, so the target has to be looked for
    // first. This also catches a rename to the same name.
    if (Exists(*to)) {
        engine::Log::Warning(what + to->string() + " already exists");
        return false;
    }
    std::error_code ec;
    fs::rename(*from, *to, ec);
    if (ec) {
        engine::Log::Warning(what + ec.message());
        return false;
    }
    // From here on the file already bears its new name, so later failures return true. They also
    // leave the thumbnail in place, which keeps it findable: SearchFiles looks thumbnails up by
    // the name inside the design, and that is still the old one.
    engine::Result<SavedRocket> design = ReadDesign(*to);
    if (!design) {
        engine::Log::Warning("Renamed design " + to->string() + " keeps its old name inside: " + design.error());
        return true;
    }
    design.value().name = std::string(newname);
    if (engine::Result<void> written = WriteDesign(*to, design.value()); !written) {
        engine::Log::Warning("Renamed design " + to->string() + " keeps its old name inside: " + written.error());
        return true;
    }
    const fs::path oldThumb = *ThumbPath(oldname), newThumb = *ThumbPath(newname);
    if (!Exists(oldThumb)) return true;
    // Same reason as for the design: the rename would replace the picture that is there.
    if (Exists(newThumb)) {
        engine::Log::Warning("Thumbnail " + oldThumb.string() + " not moved: " + newThumb.string() + " already exists");
        return true;
    }
    fs::rename(oldThumb, newThumb, ec);
    if (ec) engine::Log::Warning("Thumbnail " + oldThumb.string() + " not moved: " + ec.message());
    return true;
}

// The text is copied without being parsed, so the working copy keeps the design's own name inside
// and LoadFile later puts that name into the field. The source is read in full first; if that
// fails, the working copy is not touched.
bool DesignFiles::PersistBuildFile(std::string_view name) {
    const std::optional<fs::path> design = DesignPath(name);
    if (!design) return false;
    engine::Result<std::string> text = engine::ReadTextFile(*design);
    if (!text) {
        engine::Log::Warning("Working copy not replaced: " + text.error());
        return false;
    }
    if (engine::Result<void> written = engine::WriteFileAtomic(PersistentPath(), text.value()); !written) {
        engine::Log::Warning("Working copy not replaced by " + design->string() + ": " + written.error());
        return false;
    }
    return true;
}

std::vector<DesignFiles::Entry> DesignFiles::ListDesigns(Order order) {
    struct Found {
        fs::path path;
        int64_t time;
    };
    std::vector<Found> found;
    std::error_code ec;
    const fs::path folder = SavesFolder();
    // The error-code forms end the loop instead of throwing, so a folder that is missing or fails
    // midway gives the entries found so far.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        // A separate error code, because the loop condition tests ec: one entry whose type cannot
        // be read is skipped without ending the listing.
        std::error_code typeError;
        if (it->path().extension() != ".build" || !it->is_regular_file(typeError)) continue;
        const fs::path& path = it->path();
        found.push_back({path, order == Order::NewestWrittenFirst ? LastWriteTime(path) : CreationTime(path)});
    }
    if (ec) engine::Log::Warning("Design list of " + folder.string() + " is incomplete: " + ec.message());
    // Later times come first and equal times go by file name: b at 5, c at 9 and a at 9 give a, c,
    // b.
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        return a.time != b.time ? a.time > b.time : a.path.filename() < b.path.filename();
    });
    std::vector<Entry> entries;
    for (const Found& file : found) {
        // Reading happens after sorting, so leaving out a bad file does not disturb the order of
        // the rest.
        engine::Result<SavedRocket> design = ReadDesign(file.path);
        if (!design) {
            engine::Log::Warning("Design list: " + file.path.string() + " left out: " + design.error());
            continue;
        }
        entries.push_back({file.path.filename().string(), std::move(design).value()});
    }
    return entries;
}

// --- RocketSave ----------------------------------------------------------------------------------

bool RocketSave::ReportSaveError(const std::string& reason) const {
    engine::Log::Error("Design " + Quoted(CallScene::CurrentRocket) + " not saved: " + reason);
    CallScene::GenerateWindow("window.error", "Red", "window.couldnotsave", "window.couldnotsaveprogress", 0);
    return false;
}

bool RocketSave::SaveFile(bool persistent) {
    engine::GameObject* construction = world().Find(kConstructionName);
    if (!construction || construction->transform().childCount() == 0) {
        CallScene::GenerateFadeText("fadetext.buildsomething");
        return false;
    }
    const std::string name = CallScene::CurrentRocket;
    try {
        fs::path target;
        if (persistent) {
            target = DesignFiles::PersistentPath();
        } else if (std::optional<fs::path> path = DesignFiles::DesignPath(name)) {
            target = *path;
        } else {
            return ReportSaveError("the name cannot be a file name");
        }

        SavedRocket design;
        // The working copy also gets the current design name, not "Persistent", so loading it
        // brings back the name the player had typed.
        design.name = name;
        design.version_number = DesignFileVersion();
        // The picture frames the parts as they stand: from the lowest bottom to the highest top
        // (starting from 100 and 0 m), centred on the mean of their positions across.
        float top = 0.0f, bottom = 100.0f, sumX = 0.0f, sumZ = 0.0f;
        // The tag search covers the whole world, hence the filter: only marked parts that are
        // direct children of "Construction" go into the file and into the picture's frame.
        for (const engine::GameObject* object : world().FindGameObjectsWithTag(kPartTag)) {
            const Part* part = object->GetComponent<Part>();
            if (!part || !part->isPartOfMainRocket || object->transform().parent() != &construction->transform())
                continue;
            design.Parts.push_back(serializeDataFromPart(*object));
            const engine::Vector3 at = object->transform().position();
            // Height counts both upwards and downwards from the part's position. Parts at y 10
            // with Height 2 and at y 5 with Height 1 give top 12 and bottom 4, so the picture is
            // centred at 8 and spans 8.
            top = std::max(top, at.y + part->Height);
            bottom = std::min(bottom, at.y - part->Height);
            sumX += at.x;
            sumZ += at.z;
        }

        if (engine::Result<void> written = WriteDesign(target, design); !written)
            return ReportSaveError(written.error());

        // Only once the design is on disk: a failed save must not replace the old thumbnail.
        if (!persistent && !design.Parts.empty()) {
            const float n = static_cast<float>(design.Parts.size());
            // The scene's instance is used only when ThumbCamera is not set; a ThumbCamera without
            // a ThumbTaker leads to the warning.
            ThumbTaker* taker = ThumbCamera ? ThumbCamera->GetComponent<ThumbTaker>() : ThumbTaker::instance.get();
            if (taker) {
                taker->RequestThumb(sumX / n, (bottom + top) * 0.5f, sumZ / n, top - bottom);
            } else {
                engine::Log::Warning("Design " + Quoted(name) + " saved without a thumbnail: the scene has no thumbnail camera");
            }
        }
    } catch (const std::exception& e) {
        return ReportSaveError(e.what());
    }
    CallScene::GenerateFadeTextCheckMark("fadetext.savedprogress");
    return true;
}

void RocketSave::LoadFile(const std::string& name, bool persistent) {
    const std::optional<fs::path> file = persistent ? DesignFiles::PersistentPath() : DesignFiles::DesignPath(name);
    if (!file) {
        engine::Log::Error("Design " + Quoted(name) + " not loaded: the name is not a design name");
        return;
    }
    engine::Result<SavedRocket> read = ReadDesign(*file);
    if (!read) {
        engine::Log::Error("Design not loaded: " + read.error());
        return;
    }
    const SavedRocket& design = read.value();
    if (RocketName) {
        RocketName->setText(design.name);
        // Read back from the field rather than taken from the design, so it equals what Update
        // will copy in the next frame.
        CallScene::CurrentRocket = RocketName->text();
    } else {
        CallScene::CurrentRocket = design.name;
    }
    // A design without parts only changes the name; the mean position further down needs at least
    // one part.
    if (design.Parts.empty()) return;

    engine::GameObject* construction = world().Find(kConstructionName);
    if (!construction || !partsList) {
        engine::Log::Error("Design " + file->string() + " not built: the scene has no \"Construction\" or no part catalogue");
        return;
    }
    const AssemblyBuilder builder(*partsList, highlightMaterial);
    engine::Vector3 sum;
    for (const Parts& record : design.Parts) {
        builder.UpdateOrCreatePart(record);
        // Record positions are local to "Construction", so their mean goes through TransformPoint
        // before the camera uses it: (0, 2, 0) and (0, 6, 0) give the local centre (0, 4, 0).
        sum += record.pos;
    }
    connectPipes();
    engine::Transform& area = construction->transform();
    PlaceBuildCamera(area.TransformPoint(sum / static_cast<float>(design.Parts.size())));

    const engine::Result<bool> older = IsOlderThan087(design.version_number);
    // Two different questions: !older means the version could not be interpreted, while
    // older.value() holds the answer.
    if (!older) {
        engine::Log::Error("Design " + file->string() + " not finished loading: " + older.error());
        return;
    }
    if (older.value()) TurnOldSideSeparators(area);
    // The first child serves as the root here and in MarkMainVehicle, so the order of the children
    // matters.
    if (area.childCount() > 0) Utility::AssignIdFathers(area.GetChild(0).gameObject());
    // Needed before the next save, because SaveFile skips parts that are not marked.
    MarkMainVehicle(*construction);
    CallScene::GenerateFadeText("fadetext.loadedrocket");
    UpdateFairings(*construction);
}

void RocketSave::SearchFiles() {
    engine::GameObject* container = world().Find(kLoadCraftsButtonsName);
    if (!container) {
        engine::Log::Warning("Load panel not filled: the scene has no \"LoadCraftsButtons\"");
        return;
    }
    // The selection is dropped before the buttons it may refer to are removed.
    if (LoadButtonScroll* list = container->GetComponent<LoadButtonScroll>()) list->Unselect();
    RemoveListButtons(container->transform());
    for (const DesignFiles::Entry& entry : DesignFiles::ListDesigns(DesignFiles::Order::NewestCreatedFirst)) {
        // The button is named after the file while its label shows the name stored inside; the two
        // can differ, for instance after a rename that could not rewrite the file.
        engine::GameObject& button = AddListButton(ButtonTemplate, container->transform(), entry.fileName);
        const ListButtonParts parts = FindListButtonParts(button);
        if (parts.nameLabel) parts.nameLabel->setText(entry.design.name);
        if (parts.partsLabel) parts.partsLabel->setText("");
        // The stored name comes from the file's content and may not be plain. ThumbPath would then
        // return nothing, so the test has to come before the dereference.
        if (DesignFiles::IsPlainName(entry.design.name)) ShowThumbnail(parts, *DesignFiles::ThumbPath(entry.design.name));
    }
}

void RocketSave::MarkMainVehicle(const engine::GameObject& construction) {
    const engine::Transform& area = construction.transform();
    // Every mark is cleared first because the walk below also uses the marks to know which parts
    // it has visited.
    for (const engine::Transform* child : area.children())
        if (Part* part = child->gameObject().GetComponent<Part>()) part->isPartOfMainRocket = false;
    if (area.childCount() == 0) return;
    Part* root = area.GetChild(0).gameObject().GetComponent<Part>();
    if (!root) return;
    root->isPartOfMainRocket = true;
    // A depth-first walk with its own stack. A part is marked before it is pushed, so it enters
    // once and loops in the attachment lists end: with A linked to B, and B to A and C, the walk
    // takes A, then B, skips A and takes C.
    std::vector<Part*> open{root};
    while (!open.empty()) {
        const Part* part = open.back();
        open.pop_back();
        for (int32_t id : part->id_connected) {
            engine::GameObject* object = Utility::idFind(id);
            Part* next = object ? object->GetComponent<Part>() : nullptr;
            // Ids that find no object, or an object without a Part, are passed over.
            if (!next || next->isPartOfMainRocket) continue;
            next->isPartOfMainRocket = true;
            open.push_back(next);
        }
    }
}

void RocketSave::Start() {
    // The flag alone selects the file; the name passed here plays no part in forming the path.
    if (Exists(DesignFiles::PersistentPath())) LoadFile(DesignFiles::kPersistentName, true);
}

void RocketSave::Update() {
    if (RocketName) CallScene::CurrentRocket = RocketName->text();
}

// With nothing under "Construction" the earlier working copy stays as it is, since SaveFile
// returns before writing.
void RocketSave::OnApplicationPause(bool) { SaveFile(true); }

void RocketSave::OnApplicationQuit() { SaveFile(true); }

}  // namespace orvanta
