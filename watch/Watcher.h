// The kernel's word on a source's changes (inotify). A tree has a watch on
// every folder: folders made later are watched as they appear (and looked
// into, for what was made in them before the watch), folders removed or
// moved away are dropped. A file's folder is watched for the file's names,
// so that a file replaced by rename is seen. A source that is missing is
// waited for at its nearest existing parent folder and taken up again when it
// returns.
//
// When the kernel's limit of watches (fs.inotify.max_user_watches) is
// reached, the folders that could not be watched are remembered with what a
// stat of them and their entries shows, and Rescan compares that now and
// then: no change goes unseen, only later.
#pragma once

#include "watch/Target.h"

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace watch {

class Watcher {
public:
    explicit Watcher(Target target);
    ~Watcher();
    Watcher(const Watcher&) = delete;
    Watcher& operator=(const Watcher&) = delete;

    // The descriptor to poll; -1 when the kernel gave none.
    int fd() const { return m_fd; }
    // The system's error when the kernel gave no descriptor (too many
    // instances), 0 otherwise; everything is then left to Rescan.
    int initError() const { return m_initError; }

    // Sets up every watch anew.
    void Reset();
    // Reads what the kernel reported so far; gives the paths that changed
    // (each as reported: a folder's entry, or the folder).
    std::vector<std::string> Read();
    // Compares what could not be watched (and a missing source's parent)
    // with the last stat; gives the paths that changed and sets up the
    // watches anew when something did.
    std::vector<std::string> Rescan();

    // Whether the source is missing now.
    bool Missing() const;
    const Target& target() const { return m_target; }
    // The folder where a missing source is waited for; empty when it is not.
    const std::string& waitingAt() const { return m_waitingAt; }
    // How many folders have a watch, and how many could not get one for the
    // kernel's limit (Rescan looks at those).
    std::size_t watched() const { return m_paths.size(); }
    std::size_t unwatched() const { return m_unwatched.size(); }

private:
    void AddTree(const std::string& root);
    bool AddFolder(const std::string& folder, unsigned mask);
    void RemoveTree(const std::string& root);
    void Drop(int wd);
    void Clear();
    std::string Signature(const std::string& folder) const;

    Target m_target;
    int m_fd = -1;
    int m_initError = 0;
    std::map<int, std::string> m_folders; // watch → folder
    std::map<std::string, int> m_paths;   // folder → watch
    int m_parentWatch = -1;               // the watch of the folder a missing source is waited at
    std::string m_waitingAt;
    std::string m_waitingFor; // the entry of m_waitingAt on the way to the folder; empty: any
    std::map<std::string, std::string> m_unwatched; // folder → its signature
};

} // namespace watch
