/*
 * Turns ragdoll JSON into a RagdollDescription, or throws at the first problem found. Load reads a
 * file and hands its text to FromJson, which parses it and walks the Bodies array; a Reader turns
 * each entry into a body and, if it names a parent, its joint. Reader checks one object at a time,
 * while rules that span bodies, such as one body per bone, sit in FromJson's loop. The result is
 * built in a local, so a caller never sees a half-filled description.
 */
#include "engine/physics/RagdollDescription.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

namespace Engine::Physics {

namespace {

using Json = nlohmann::json;

// Keeps a reference to the source name, so that string must outlive the Reader; FromJson's
// parameter does. Paths grow as the checks descend, so a bad mass in the second body is reported
// as "/Bodies/1/Mass: must be positive" after the source name.
struct Reader {
    const std::string& source;

    [[noreturn]] void Fail(const std::string& path, const std::string& what) const {
        throw std::runtime_error(source + ": " + path + ": " + what);
    }

    // Called before an object's members are read, so a misspelt optional name stops the load
    // instead of silently giving the fallback. A new member has to be added to the caller's known
    // list as well as read, or files that use it are rejected.
    void CheckMembers(const Json& object, const std::string& path,
                      std::initializer_list<const char*> known) const {
        if (!object.is_object()) Fail(path, "must be an object");
        for (const auto& [key, value] : object.items()) {
            bool found = false;
            for (const char* name : known) found = found || key == name;
            if (!found) Fail(path + "/" + key, "unknown member");
        }
    }

    // Only an absent member gives the fallback; a present one of the wrong type, null included,
    // fails. Integers count as numbers, so 5 and 5.0 both work. Ranges are left to the caller.
    float Number(const Json& object, const std::string& path, const char* name, float fallback,
                 bool required = false) const {
        auto it = object.find(name);
        if (it == object.end()) {
            if (required) Fail(path + "/" + name, "is required");
            return fallback;
        }
        if (!it->is_number()) Fail(path + "/" + name, "must be a number");
        return it->get<float>();
    }

    // An empty result can only mean an absent optional member, because a present but empty string
    // fails. BodyAt relies on this when it tests Tip and Parent with empty().
    std::string String(const Json& object, const std::string& path, const char* name, bool required) const {
        auto it = object.find(name);
        if (it == object.end()) {
            if (required) Fail(path + "/" + name, "is required");
            return {};
        }
        if (!it->is_string() || it->get<std::string>().empty())
            Fail(path + "/" + name, "must be a non-empty string");
        return it->get<std::string>();
    }

    glm::vec3 Vector(const Json& object, const std::string& path, const char* name,
                     glm::vec3 fallback) const {
        auto it = object.find(name);
        if (it == object.end()) return fallback;
        // The size test has to come before the indexing: || stops at the first true operand, so
        // elements 0 to 2 exist by the time their types are examined.
        if (!it->is_array() || it->size() != 3 || !(*it)[0].is_number() || !(*it)[1].is_number() ||
            !(*it)[2].is_number())
            Fail(path + "/" + name, "must be an array of three numbers");
        return {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
    }

    RagdollJointDescription JointAt(const Json& joint, const std::string& path) const {
        CheckMembers(joint, path, {"Type", "Swing1", "Swing2", "Twist", "Axis", "Low", "High"});
        RagdollJointDescription out;
        const std::string type = String(joint, path, "Type", true);
        if (type == "coneTwist") {
            out.Type = RagdollJointType::ConeTwist;
        } else if (type == "hinge") {
            out.Type = RagdollJointType::Hinge;
        } else if (type == "fixed") {
            out.Type = RagdollJointType::Fixed;
        } else {
            Fail(path + "/Type", "must be \"coneTwist\", \"hinge\" or \"fixed\", got \"" + type + "\"");
        }
        // Each field is passed as its own fallback, so the defaults live in the struct alone and
        // an absent member leaves them as they were.
        out.Swing1 = Number(joint, path, "Swing1", out.Swing1);
        out.Swing2 = Number(joint, path, "Swing2", out.Swing2);
        out.Twist = Number(joint, path, "Twist", out.Twist);
        out.Axis = Vector(joint, path, "Axis", out.Axis);
        out.Low = Number(joint, path, "Low", out.Low);
        out.High = Number(joint, path, "High", out.High);
        if (out.Type == RagdollJointType::Hinge) {
            // A near-zero axis gives no direction to turn about. The axis is stored as given, not
            // normalized: (0, 2, 0) keeps its length of 2. Low equal to High is accepted.
            if (glm::length(out.Axis) < 1e-4f) Fail(path + "/Axis", "must not be the zero vector");
            if (out.Low > out.High) Fail(path + "/Low", "must not exceed High");
        }
        // Applies to every joint type, so a Swing1 of -5 fails on a hinge or fixed joint too.
        for (float angle : {out.Swing1, out.Swing2, out.Twist}) {
            if (angle < 0.0f || angle > 180.0f)
                Fail(path, "swing and twist limits must lie in [0, 180] degrees");
        }
        return out;
    }

    RagdollBodyDescription BodyAt(const Json& body, const std::string& path) const {
        CheckMembers(body, path,
                     {"Bone", "Tip", "Length", "Shape", "Radius", "RadiusScale", "Size", "Mass", "Parent",
                      "Joint", "Push"});
        RagdollBodyDescription out;
        out.Bone = String(body, path, "Bone", true);
        out.Tip = String(body, path, "Tip", false);
        out.Length = Number(body, path, "Length", 0.0f);
        // Length falls back to 0, so a body with neither member fails here, as does a Length of 0
        // without a Tip. When a Tip is given, Length is not range checked.
        if (out.Tip.empty() && !(out.Length > 0.0f))
            Fail(path, "needs a \"Tip\" bone or a positive \"Length\"");
        const std::string shape = String(body, path, "Shape", true);
        if (shape == "box") {
            out.Shape = RagdollShape::Box;
        } else if (shape == "capsule") {
            out.Shape = RagdollShape::Capsule;
        } else if (shape == "sphere") {
            out.Shape = RagdollShape::Sphere;
        } else {
            Fail(path + "/Shape", "must be \"box\", \"capsule\" or \"sphere\", got \"" + shape + "\"");
        }
        out.Radius = Number(body, path, "Radius", 0.0f);
        out.RadiusScale = Number(body, path, "RadiusScale", out.RadiusScale);
        if (out.Radius < 0.0f || !(out.RadiusScale > 0.0f))
            Fail(path + "/Radius", "radius and radius scale must be positive");
        out.Size = Vector(body, path, "Size", glm::vec3(0.0f));
        if (out.Size.x < 0.0f || out.Size.y < 0.0f || out.Size.z < 0.0f)
            Fail(path + "/Size", "must not be negative");
        out.Mass = Number(body, path, "Mass", 1.0f);
        if (!(out.Mass > 0.0f)) Fail(path + "/Mass", "must be positive");
        out.Parent = String(body, path, "Parent", false);
        auto joint = body.find("Joint");
        // Parent and Joint come together or not at all; a body without a parent keeps the default
        // Joint.
        if (!out.Parent.empty()) {
            if (joint == body.end()) Fail(path + "/Joint", "is required for a body with a parent");
            out.Joint = JointAt(*joint, path + "/Joint");
        } else if (joint != body.end()) {
            Fail(path + "/Joint", "the root body has no parent to be jointed to");
        }
        if (auto push = body.find("Push"); push != body.end()) {
            if (!push->is_boolean()) Fail(path + "/Push", "must be true or false");
            out.Push = push->get<bool>();
        }
        return out;
    }
};

}  // namespace

RagdollDescription RagdollDescription::FromJson(const std::string& text, const std::string& source) {
    Reader reader{source};
    Json root;
    try {
        root = Json::parse(text);
    } catch (const Json::parse_error& error) {
        throw std::runtime_error(source + ": not valid JSON: " + error.what());
    }
    reader.CheckMembers(root, "", {"TotalMass", "Bodies"});
    RagdollDescription out;
    out.Source = source;
    out.TotalMass = reader.Number(root, "", "TotalMass", out.TotalMass);
    if (!(out.TotalMass > 0.0f)) reader.Fail("/TotalMass", "must be positive");
    auto bodies = root.find("Bodies");
    // The end() test must stay first, since the later operands dereference the iterator.
    if (bodies == root.end() || !bodies->is_array() || bodies->empty())
        reader.Fail("/Bodies", "must be a non-empty array");
    std::set<std::string> seen;
    for (std::size_t i = 0; i < bodies->size(); ++i) {
        const std::string path = "/Bodies/" + std::to_string(i);
        RagdollBodyDescription body = reader.BodyAt((*bodies)[i], path);
        // insert() reports false in second when the bone is already in the set, so one call both
        // records the name and finds the duplicate.
        if (!seen.insert(body.Bone).second)
            reader.Fail(path + "/Bone", "bone \"" + body.Bone + "\" already has a body");
        // Allows at most one body without a parent, and only at index 0.
        if (body.Parent.empty() && i != 0)
            reader.Fail(path + "/Parent", "only the first body may be the root");
        if (!body.Parent.empty() && !seen.contains(body.Parent))
            reader.Fail(path + "/Parent", "\"" + body.Parent + "\" must be a body listed before this one");
        out.Bodies.push_back(std::move(body));
    }
    return out;
}

// Binary mode passes the bytes on unchanged. An empty file gives empty text, which the parser then
// rejects as invalid JSON. The file path becomes the source name in error messages.
RagdollDescription RagdollDescription::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error(file.string() + ": cannot open the ragdoll description");
    std::ostringstream text;
    text << in.rdbuf();
    return FromJson(text.str(), file.string());
}

}  // namespace Engine::Physics
