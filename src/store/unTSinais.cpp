/*
 * Keeps the signal state in lock-free atomics and a non-blocking pipe, so the handler does only
 * compare-and-swap, loads and a one-byte write. The first signal fixes both the signal number and
 * the commit count of that moment; later signals change neither. The rest of the process reads
 * them through the accessors, and jobs turn them into ECancelado with PararSeSinal.
 */
#include "store/unTSinais.h"

#include "store/unTDBUtils.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace {

std::atomic<int> gSinal{0};
std::atomic<long> gGravacoes{0};
// The count of commits when the first signal came; -1 before it.
std::atomic<long> gGravacoesNoSinal{-1};
std::atomic<bool> gInterrompido{false};
int gTubo[2] = {-1, -1};

extern "C" void AoSinal(int sinal) {
    // write may change errno, and the interrupted code may be in the middle of reading it, so it
    // is restored on the way out.
    const int errnoSalvo = errno;
    // The count first: whoever sees the signal sees the count of that moment.
    long nenhuma = -1;
    // The swap succeeds only while the value is still -1, so only the first signal records its
    // count.
    gGravacoesNoSinal.compare_exchange_strong(nenhuma, gGravacoes.load());
    int nenhum = 0;
    gSinal.compare_exchange_strong(nenhum, sinal);
    // Before installation the pipe does not exist and nothing is written. On a full non-blocking
    // pipe the write fails and is ignored; the bytes already there keep the descriptor readable.
    if (gTubo[1] >= 0) {
        const char c = 1;
        [[maybe_unused]] const ssize_t r = ::write(gTubo[1], &c, 1);
    }
    errno = errnoSalvo;
}

} // namespace

void InstalarTratamentoSinais() {
    static_assert(std::atomic<int>::is_always_lock_free);
    static_assert(std::atomic<long>::is_always_lock_free);
    // The pipe is created only once. Later calls only reinstall the handlers and keep the same
    // descriptors, which the close-on-exec flag keeps out of child programs.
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

void PararSeSinal() {
    // With no signal this returns at once, so jobs can call it between units at little cost.
    if (!SinalRecebido()) return;
    NotarInterrupcao();
    throw ECancelado();
}

void NotarInterrupcao() { gInterrompido = true; }

bool TrabalhoInterrompido() { return gInterrompido.load(); }

void NotarGravacao() { ++gGravacoes; }

long Gravacoes() { return gGravacoes.load(); }

long GravacoesAntesDoSinal() {
    const long n = gGravacoesNoSinal.load();
    // -1 means no signal came, so every commit so far counts as made before it.
    return n < 0 ? gGravacoes.load() : n;
}

void PausaDeTeste(const char* nome) {
    const char* pedida = std::getenv("TOLV_PAUSA");
    if (!pedida) return;
    // "NOME" holds the first time the moment comes, "NOME@N" the N-th.
    const std::string pedido(pedida);
    // With no '@', substr(0, npos) is the whole text. "NOME@3" gives the name "NOME" and the turn
    // 3; a non-number after '@' gives atoi's 0, which never matches.
    const std::size_t arroba = pedido.find('@');
    if (pedido.substr(0, arroba) != nome) return;
    const int vez = arroba == std::string::npos ? 1 : std::atoi(pedido.c_str() + arroba + 1);
    // The counter is shared by every call whose name matched, so the N-th matching call pauses and
    // later ones do not.
    static std::atomic<int> vezes{0};
    if (++vezes != vez) return;
    std::fprintf(stderr, "pausa: %s\n", pedida);
    std::fflush(stderr);
    // 6000 waits of 10 ms each hold the process for at most 60 seconds, ending early once a signal
    // is seen.
    for (int i = 0; i < 6000 && !SinalRecebido(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
}
