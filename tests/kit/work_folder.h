// A fresh temporary folder that is the current directory for the life of the object, so that
// the program's relative paths land inside it; removed with its contents afterwards.
#pragma once
#include <string>

namespace kit {

class WorkFolder {
public:
    WorkFolder();
    ~WorkFolder();
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;
    const std::string& Path() const { return path_; }

private:
    std::string path_;
    std::string previous_;
};

}  // namespace kit
