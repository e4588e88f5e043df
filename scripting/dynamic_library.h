#pragma once

#include <string>

namespace tav {

// A shared library, loaded for the life of the object. Every object loads it once more, so the
// library stays while any of them does.
class TDynamicLibrary {
 public:
  // Loads the library at a program path; IsLoaded tells whether that worked.
  explicit TDynamicLibrary(const std::string& path);
  ~TDynamicLibrary();
  TDynamicLibrary(const TDynamicLibrary&) = delete;
  TDynamicLibrary& operator=(const TDynamicLibrary&) = delete;

  bool IsLoaded() const { return handle_ != nullptr; }
  // The exported function of that name as a T, nullptr when there is none.
  template <class T>
  T Function(const char* name) const {
    return reinterpret_cast<T>(Symbol(name));
  }

 private:
  void* Symbol(const char* name) const;

  void* handle_;
};

}  // namespace tav
