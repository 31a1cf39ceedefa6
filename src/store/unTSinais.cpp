#include "store/unTSinais.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

std::atomic<int> gSinal{0};
int gTubo[2] = {-1, -1};

extern "C" void AoSinal(int sinal) {
    const int errnoSalvo = errno;
    int nenhum = 0;
    gSinal.compare_exchange_strong(nenhum, sinal);
    if (gTubo[1] >= 0) {
        const char c = 1;
        [[maybe_unused]] const ssize_t r = ::write(gTubo[1], &c, 1);
    }
    errno = errnoSalvo;
}

} // namespace

void InstalarTratamentoSinais() {
    static_assert(std::atomic<int>::is_always_lock_free);
    if (gTubo[0] < 0 && ::pipe(gTubo) == 0) {
        for (int fd : gTubo) {
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
            ::fcntl(fd, F_SETFD, FD_CLOEXEC);
        }
    }
    struct sigaction sa {};
    sa.sa_handler = AoSinal;
    sigemptyset(&sa.sa_mask);
    // Interrupted system calls resume: the engine's own waits are not cut short.
    sa.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &sa, nullptr);
    ::sigaction(SIGTERM, &sa, nullptr);
}

int SinalRecebido() { return gSinal.load(); }

int DescritorSinal() { return gTubo[0]; }

const char* NomeSinal(int sinal) {
    switch (sinal) {
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
    default: return "sinal";
    }
}
