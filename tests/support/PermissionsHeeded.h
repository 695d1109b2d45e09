#ifndef PERMISSIONSHEEDED_H
#define PERMISSIONSHEEDED_H

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

// For the life of the object the calling thread is held to the permissions of files and folders,
// also when it runs as root: the two capabilities that let root pass them by (reading and writing
// any file, searching any folder) are taken out of its effective set, and given back at the end.
// A file of mode 000 then cannot be read, by its owner included. Capabilities belong to one
// thread: the others go on as they were. For a normal user there is nothing to take out.
class PermissionsHeeded
{
public:
    PermissionsHeeded()
    {
        if (::syscall(SYS_capget, &header, before) != 0)
            return;
        __user_cap_data_struct heeded[2] = {before[0], before[1]};
        heeded[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        valid = ::syscall(SYS_capset, &header, heeded) == 0;
    }
    ~PermissionsHeeded()
    {
        if (valid)
            ::syscall(SYS_capset, &header, before);
    }
    PermissionsHeeded(const PermissionsHeeded &) = delete;
    PermissionsHeeded &operator=(const PermissionsHeeded &) = delete;

    bool isValid() const { return valid; }

private:
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct before[2] = {};
    bool valid = false;
};

#endif // PERMISSIONSHEEDED_H
