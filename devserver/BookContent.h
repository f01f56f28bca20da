#pragma once

#ifndef CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_OPENSSL_SUPPORT
#endif
#include <httplib.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace devserver {

// A word of a sample unit; image and sound name files inside the book's package.
struct SampleWord {
  std::string text;
  std::string meaning;
  std::string image;  // "images/<word>.png"
  std::string sound;  // "sounds/<word>.wav"
  std::vector<std::string> sameText;  // other written forms ("hens")
};

// One activity entry of a unit, as the book's unit list names it.
struct SampleActivity {
  int id = 0;
  std::string type;  // the wire name ("VXWSM")
  std::string name;
};

// A line of a unit's role-play dialogue; its sound is a file of its own, so its times count from
// that file's start. Equal times mark a line without a range to play.
struct SampleLine {
  std::string part;  // the role
  std::string text;
  int startMs = 0;
  int endMs = 0;
};

// A unit of a sample course: its narration (one sentence after the other, one second each),
// one picture per sentence, its words and its activities.
struct SampleUnit {
  int unitId = 0;  // numbered from 1 in each course
  std::string name;
  std::string sound;  // "sounds/unit<id>.ogg", one second per sentence
  std::vector<std::string> sentences;
  std::vector<SampleWord> words;
  std::vector<SampleActivity> activities;
  std::vector<std::string> translations;  // one per sentence, or none
  std::vector<SampleLine> dialogue;        // the role play's lines, or none

  // "sounds/rp<id>_<n>.ogg" for dialogue line i (n = i + 1).
  std::string LineSound(std::size_t i) const;
  // "images/role_<part>.png": the picture of a role inside the package.
  static std::string RolePicture(const std::string& part);
  // The dialogue's roles in order of first appearance.
  std::vector<std::string> Roles() const;

  // "images/unit<id>_<n>.png" for sentence index i (n = i + 1).
  std::string SentencePicture(std::size_t i) const;
  const SampleActivity* FindActivity(int id) const;
};

struct SampleCourse {
  std::int64_t courseId = 0;
  std::string name;
  std::string resDate;  // when the package was last made, "yyyy-MM-dd HH:mm:ss.FFF"
  int coverVersion = 1;
  std::array<std::uint8_t, 3> colour{};  // of the cover
  std::vector<SampleUnit> units;
};

// The sample books of the development backend: at start it generates, into its data folder,
// a cover picture per course and one zip package per course holding the unit pictures, word
// sounds (WAV), unit narrations (Ogg Vorbis), a "contents.json" describing the course, and
// folder entries. It serves them under the app's content-delivery root:
//   /xarrow/quendle/cover/<course id>.png            (the version travels as the query)
//   /xarrow/quendle/book/<course id>/book<course id>.zip
//   /xarrow/quendle/portrait/<course id>/<role>.png   (the role-play portraits)
class BookContent {
 public:
  using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;
  struct Route {
    std::string path;
    Handler handler;
  };

  static constexpr std::string_view kRoot = "/xarrow/quendle";

  // Three courses: the first with four units that together list every kind of activity, the
  // others with two short units each.
  static std::vector<SampleCourse> SampleCourses();

  // Generates the covers and packages into dataFolder, unless the ones there were made from the
  // same course description. Throws std::runtime_error when they cannot be written.
  explicit BookContent(std::filesystem::path dataFolder, std::vector<SampleCourse> courses = SampleCourses());

  const std::vector<SampleCourse>& courses() const { return courses_; }
  const SampleCourse* Find(std::int64_t courseId) const;

  // Host-relative addresses the replies hand out; the cover's carries its version as query.
  static std::string CoverPath(const SampleCourse& course);
  static std::string PackagePath(const SampleCourse& course);
  static std::string PortraitPath(const SampleCourse& course, const std::string& part);

  // The generated files.
  std::filesystem::path CoverFile(const SampleCourse& course) const;
  std::filesystem::path PackageFile(const SampleCourse& course) const;
  std::filesystem::path PortraitFile(const SampleCourse& course, const std::string& part) const;

  struct File {
    std::filesystem::path path;
    std::string contentType;
  };
  // The generated file served at a path (without its query); none for any other path.
  std::optional<File> Lookup(std::string_view path) const;

  // One route per cover and package, by exact path.
  std::vector<Route> Routes() const;
  // Serves the covers, packages and portraits on server (GET and HEAD); an unknown name is a 404.
  // The route matches every path under kRoot's "cover/", "book/" and "portrait/", so it must be registered before a
  // catch-all route.
  void RegisterRoutes(httplib::Server& server) const;

  // The course description written into each package as "contents.json".
  static std::string ContentsJson(const SampleCourse& course);

 private:
  void Serve(const std::string& path, const httplib::Request& req, httplib::Response& res) const;
  void Generate() const;
  // A digest of what a course's files are made from.
  static std::string Stamp(const SampleCourse& course);
  std::filesystem::path StampFile(const SampleCourse& course) const;

  std::filesystem::path folder_;
  std::vector<SampleCourse> courses_;
  std::map<std::string, std::filesystem::path> files_;  // served path -> file
};

}  // namespace devserver
