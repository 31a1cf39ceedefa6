// libtvlselo: envelopes of the secure channel.
//
// An envelope holds, in one file, the files it carries and the fields of its
// stamp, closed by a SHA-256 digest of everything before it, so that any change
// of a single byte makes the envelope invalid.
//
// Envelope layout (integers little-endian, texts UTF-8 without terminator):
//
//   offset 0   8 bytes   magic "TVLENV01"
//              u32       number of stamp fields S
//              S times:  u32 order number, u32 key length, key,
//                        u32 value length, value
//              u32       number of files F
//              F times:  u32 name length, name (file name only, no folder),
//                        u64 size, the file's bytes as they were
//   end - 32   32 bytes  SHA-256 of every byte from offset 0 up to here
//
// A reader refuses an envelope whose magic, lengths or digest do not agree,
// whose counts or sizes overrun the file, that has bytes left after the last
// file, or whose file names carry a folder ("/", "\", "..").
//
// Calls (every text UTF-16, every result 0 on success):
//   IniciaEnvelopador(mode 1, working folder)      starts a session: frees the
//                                                  handles of earlier ones
//   CriaEnvelopadorHandle()                        a new handle (> 0), 0 on failure
//   InsereArquivo(h, path, 3, " ")                 reads the file into the handle
//   InsereArquivo(h, name, 5, folder)              marks the named file of a loaded
//                                                  envelope to be taken out into folder
//   EscreveSeloDeEnvio(h, key, number, value)      sets a stamp field (same key:
//                                                  replaced); number orders the fields
//   LeSeloDeEnvio(h, key, number, out, capacity)   copies the field's value with its
//                                                  terminator into out; number 0 = any
//                                                  order, otherwise it must match
//   AtualizaMudancasEmEnvelope(h, envelope, a, b, c)
//                                                  takes out the marked files; with b = 1
//                                                  writes the envelope of the handle's
//                                                  files and stamp (c = 1 lets it replace
//                                                  an existing file); a is reserved
//   ValidaEnvelope(envelope)                       0 valid, 1 unreadable, 2 malformed,
//                                                  3 digest differs
//   CarregaListaDeArquivos(h, envelope)            loads the files of a valid envelope
//   CarregaDadosSelo(h, envelope)                  loads the stamp of a valid envelope
//
// Files are always written aside and renamed into place, so a failure never
// leaves a cut envelope or a cut file.
#include <openssl/evp.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

#if defined(_WIN32)
#define TVL_EXPORTA extern "C" __declspec(dllexport)
#else
#define TVL_EXPORTA extern "C" __attribute__((visibility("default")))
#endif

namespace fs = std::filesystem;

namespace {

constexpr char MAGICO[8] = {'T', 'V', 'L', 'E', 'N', 'V', '0', '1'};
constexpr std::size_t TAM_RESUMO = 32;
constexpr std::uint64_t MAX_ARQUIVO = std::uint64_t(1) << 32; // 4 GiB per carried file

enum Resultado : int {
    OK = 0,
    ERRO_ARGUMENTO = 1,
    ERRO_ESTADO = 2,
    ERRO_LEITURA = 3,
    ERRO_GRAVACAO = 4,
    ERRO_FORMATO = 5,
    ERRO_RESUMO = 6,
    ERRO_NAO_ENCONTRADO = 7,
    ERRO_CAPACIDADE = 8,
};

struct CampoSelo {
    std::uint32_t numero = 0;
    std::string chave;
    std::string valor;
};

struct ArquivoEnvelope {
    std::string nome;
    std::string conteudo;
};

struct Envelope {
    std::vector<CampoSelo> selo;
    std::vector<ArquivoEnvelope> arquivos;
};

struct Retirada {
    std::string nome;
    fs::path pasta;
};

struct Handle {
    Envelope envelope;
    std::vector<Retirada> retiradas;
};

struct Estado {
    std::mutex trava;
    bool iniciado = false;
    fs::path pastaTrabalho;
    std::map<int, std::unique_ptr<Handle>> handles;
    int proximo = 1;
};

Estado& estado() {
    static Estado e;
    return e;
}

// ------------------------------------------------------------- texts

std::u16string Texto16(const char16_t* t) {
    if (!t) return {};
    std::u16string s;
    for (std::size_t i = 0; t[i] != 0 && i < (1u << 20); ++i) s.push_back(t[i]);
    return s;
}

std::string ParaUtf8(const std::u16string& s) {
    std::string r;
    for (std::size_t i = 0; i < s.size(); ++i) {
        std::uint32_t c = s[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD; // a lone surrogate
        }
        if (c < 0x80) {
            r.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            r.push_back(static_cast<char>(0xC0 | (c >> 6)));
            r.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            r.push_back(static_cast<char>(0xE0 | (c >> 12)));
            r.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            r.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            r.push_back(static_cast<char>(0xF0 | (c >> 18)));
            r.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            r.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            r.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return r;
}

std::u16string ParaUtf16(const std::string& s) {
    std::u16string r;
    std::size_t i = 0;
    while (i < s.size()) {
        const unsigned char b = static_cast<unsigned char>(s[i]);
        std::uint32_t c = 0xFFFD;
        std::size_t n = 1;
        if (b < 0x80) {
            c = b;
        } else if ((b & 0xE0) == 0xC0) {
            n = 2;
        } else if ((b & 0xF0) == 0xE0) {
            n = 3;
        } else if ((b & 0xF8) == 0xF0) {
            n = 4;
        }
        if (n > 1) {
            if (i + n > s.size()) {
                n = 1;
            } else {
                c = b & (0xFF >> (n + 1));
                for (std::size_t k = 1; k < n; ++k) {
                    const unsigned char x = static_cast<unsigned char>(s[i + k]);
                    if ((x & 0xC0) != 0x80) {
                        c = 0xFFFD;
                        n = k;
                        break;
                    }
                    c = (c << 6) | (x & 0x3F);
                }
            }
        }
        i += n;
        if (c >= 0x10000 && c <= 0x10FFFF) {
            c -= 0x10000;
            r.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
            r.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        } else {
            r.push_back(static_cast<char16_t>(c > 0x10FFFF ? 0xFFFD : c));
        }
    }
    return r;
}

fs::path Caminho(const char16_t* t) { return fs::path(Texto16(t)); }

bool NomeSeguro(const std::string& nome) {
    if (nome.empty() || nome == "." || nome == "..") return false;
    return nome.find('/') == std::string::npos && nome.find('\\') == std::string::npos &&
           nome.find('\0') == std::string::npos;
}

// ------------------------------------------------------------- files

bool LerArquivo(const fs::path& caminho, std::string& conteudo) {
    std::error_code ec;
    if (!fs::is_regular_file(caminho, ec)) return false;
    const auto tamanho = fs::file_size(caminho, ec);
    if (ec || tamanho > MAX_ARQUIVO) return false;
    std::ifstream f(caminho, std::ios::binary);
    if (!f) return false;
    conteudo.assign(static_cast<std::size_t>(tamanho), '\0');
    if (tamanho > 0 && !f.read(conteudo.data(), static_cast<std::streamsize>(tamanho))) return false;
    return true;
}

// Written to a neighbour and renamed into place.
bool GravarArquivo(const fs::path& caminho, const std::string& conteudo, bool substituir) {
    std::error_code ec;
    if (!substituir && fs::exists(caminho, ec)) return false;
    fs::path temporario = caminho;
    temporario += ".tvltmp";
    {
        std::ofstream f(temporario, std::ios::binary | std::ios::trunc);
        if (!f) return false;
        f.write(conteudo.data(), static_cast<std::streamsize>(conteudo.size()));
        f.flush();
        if (!f) {
            f.close();
            fs::remove(temporario, ec);
            return false;
        }
    }
    fs::rename(temporario, caminho, ec);
    if (ec) {
        fs::remove(temporario, ec);
        return false;
    }
    return true;
}

bool Resumo(const char* dados, std::size_t tamanho, unsigned char saida[TAM_RESUMO]) {
    unsigned int n = 0;
    return EVP_Digest(dados, tamanho, saida, &n, EVP_sha256(), nullptr) == 1 && n == TAM_RESUMO;
}

// ------------------------------------------------------- envelope layout

void PorU32(std::string& s, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void PorU64(std::string& s, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void PorTexto(std::string& s, const std::string& t) {
    PorU32(s, static_cast<std::uint32_t>(t.size()));
    s += t;
}

bool Montar(const Envelope& e, std::string& saida) {
    saida.assign(MAGICO, sizeof MAGICO);
    PorU32(saida, static_cast<std::uint32_t>(e.selo.size()));
    for (const CampoSelo& c : e.selo) {
        PorU32(saida, c.numero);
        PorTexto(saida, c.chave);
        PorTexto(saida, c.valor);
    }
    PorU32(saida, static_cast<std::uint32_t>(e.arquivos.size()));
    for (const ArquivoEnvelope& a : e.arquivos) {
        PorTexto(saida, a.nome);
        PorU64(saida, a.conteudo.size());
        saida += a.conteudo;
    }
    unsigned char r[TAM_RESUMO];
    if (!Resumo(saida.data(), saida.size(), r)) return false;
    saida.append(reinterpret_cast<const char*>(r), TAM_RESUMO);
    return true;
}

class Leitor {
public:
    Leitor(const std::string& d, std::size_t fim) : FDados(d), FFim(fim) {}
    bool U32(std::uint32_t& v) {
        if (FFim - FPos < 4) return false;
        v = 0;
        for (int i = 0; i < 4; ++i) v |= std::uint32_t(static_cast<unsigned char>(FDados[FPos + i])) << (8 * i);
        FPos += 4;
        return true;
    }
    bool U64(std::uint64_t& v) {
        if (FFim - FPos < 8) return false;
        v = 0;
        for (int i = 0; i < 8; ++i) v |= std::uint64_t(static_cast<unsigned char>(FDados[FPos + i])) << (8 * i);
        FPos += 8;
        return true;
    }
    bool Bytes(std::uint64_t n, std::string& s) {
        if (n > FFim - FPos) return false;
        s.assign(FDados, FPos, static_cast<std::size_t>(n));
        FPos += static_cast<std::size_t>(n);
        return true;
    }
    bool Texto(std::string& s) {
        std::uint32_t n = 0;
        return U32(n) && Bytes(n, s);
    }
    bool NoFim() const { return FPos == FFim; }
    void Pular(std::size_t n) { FPos += n; }

private:
    const std::string& FDados;
    std::size_t FFim;
    std::size_t FPos = 0;
};

// 0 valid, 1 unreadable, 2 malformed, 3 digest differs.
int Ler(const fs::path& caminho, Envelope& e) {
    std::string dados;
    if (!LerArquivo(caminho, dados)) return 1;
    if (dados.size() < sizeof MAGICO + 8 + TAM_RESUMO) return 2;
    if (std::memcmp(dados.data(), MAGICO, sizeof MAGICO) != 0) return 2;
    const std::size_t corpo = dados.size() - TAM_RESUMO;
    unsigned char r[TAM_RESUMO];
    if (!Resumo(dados.data(), corpo, r)) return 2;
    if (std::memcmp(r, dados.data() + corpo, TAM_RESUMO) != 0) return 3;

    Leitor l(dados, corpo);
    l.Pular(sizeof MAGICO);
    Envelope lido;
    std::uint32_t n = 0;
    if (!l.U32(n) || n > corpo) return 2;
    for (std::uint32_t i = 0; i < n; ++i) {
        CampoSelo c;
        if (!l.U32(c.numero) || !l.Texto(c.chave) || !l.Texto(c.valor)) return 2;
        lido.selo.push_back(std::move(c));
    }
    if (!l.U32(n) || n > corpo) return 2;
    for (std::uint32_t i = 0; i < n; ++i) {
        ArquivoEnvelope a;
        std::uint64_t tamanho = 0;
        if (!l.Texto(a.nome) || !NomeSeguro(a.nome) || !l.U64(tamanho) || !l.Bytes(tamanho, a.conteudo)) return 2;
        lido.arquivos.push_back(std::move(a));
    }
    if (!l.NoFim()) return 2;
    e = std::move(lido);
    return 0;
}

Handle* Achar(int h) {
    Estado& s = estado();
    if (!s.iniciado) return nullptr;
    auto it = s.handles.find(h);
    return it == s.handles.end() ? nullptr : it->second.get();
}

template <class F>
int Protegido(F&& f) {
    try {
        std::lock_guard<std::mutex> g(estado().trava);
        return f();
    } catch (...) {
        return ERRO_ESTADO;
    }
}

} // namespace

TVL_EXPORTA int IniciaEnvelopador(int modo, const char16_t* pastaTrabalho) {
    return Protegido([&]() -> int {
        Estado& s = estado();
        if (modo != 1) return ERRO_ARGUMENTO;
        const fs::path pasta = Caminho(pastaTrabalho);
        std::error_code ec;
        if (pasta.empty() || !fs::is_directory(pasta, ec)) return ERRO_ARGUMENTO;
        s.handles.clear();
        s.pastaTrabalho = pasta;
        s.iniciado = true;
        return OK;
    });
}

TVL_EXPORTA int CriaEnvelopadorHandle() {
    return Protegido([&]() -> int {
        Estado& s = estado();
        if (!s.iniciado || s.proximo <= 0) return 0;
        const int h = s.proximo++;
        s.handles[h] = std::make_unique<Handle>();
        return h;
    });
}

TVL_EXPORTA int InsereArquivo(int handle, const char16_t* caminho, int tipo, const char16_t* texto) {
    return Protegido([&]() -> int {
        Handle* h = Achar(handle);
        if (!h) return ERRO_ESTADO;
        const fs::path arquivo = Caminho(caminho);
        if (arquivo.empty()) return ERRO_ARGUMENTO;
        if (tipo == 3) {
            ArquivoEnvelope a;
            a.nome = ParaUtf8(arquivo.filename().u16string());
            if (!NomeSeguro(a.nome)) return ERRO_ARGUMENTO;
            if (!LerArquivo(arquivo, a.conteudo)) return ERRO_LEITURA;
            for (ArquivoEnvelope& x : h->envelope.arquivos)
                if (x.nome == a.nome) {
                    x = std::move(a);
                    return OK;
                }
            h->envelope.arquivos.push_back(std::move(a));
            return OK;
        }
        if (tipo == 5) {
            const std::string nome = ParaUtf8(arquivo.filename().u16string());
            const fs::path pasta = Caminho(texto);
            std::error_code ec;
            if (!NomeSeguro(nome) || pasta.empty() || !fs::is_directory(pasta, ec)) return ERRO_ARGUMENTO;
            for (const ArquivoEnvelope& x : h->envelope.arquivos)
                if (x.nome == nome) {
                    h->retiradas.push_back({nome, pasta});
                    return OK;
                }
            return ERRO_NAO_ENCONTRADO;
        }
        return ERRO_ARGUMENTO;
    });
}

TVL_EXPORTA int EscreveSeloDeEnvio(int handle, const char16_t* chave, int numero, const char16_t* valor) {
    return Protegido([&]() -> int {
        Handle* h = Achar(handle);
        if (!h) return ERRO_ESTADO;
        const std::string k = ParaUtf8(Texto16(chave));
        if (k.empty() || numero < 0) return ERRO_ARGUMENTO;
        const std::string v = ParaUtf8(Texto16(valor));
        for (CampoSelo& c : h->envelope.selo)
            if (c.chave == k) {
                c.numero = static_cast<std::uint32_t>(numero);
                c.valor = v;
                return OK;
            }
        h->envelope.selo.push_back({static_cast<std::uint32_t>(numero), k, v});
        return OK;
    });
}

TVL_EXPORTA int LeSeloDeEnvio(int handle, const char16_t* chave, int numero, char16_t* valor, int capacidade) {
    return Protegido([&]() -> int {
        Handle* h = Achar(handle);
        if (!h) return ERRO_ESTADO;
        if (!valor || capacidade <= 0) return ERRO_ARGUMENTO;
        valor[0] = 0;
        const std::string k = ParaUtf8(Texto16(chave));
        for (const CampoSelo& c : h->envelope.selo) {
            if (c.chave != k) continue;
            if (numero != 0 && c.numero != static_cast<std::uint32_t>(numero)) return ERRO_NAO_ENCONTRADO;
            const std::u16string v = ParaUtf16(c.valor);
            if (v.size() + 1 > static_cast<std::size_t>(capacidade)) return ERRO_CAPACIDADE;
            std::memcpy(valor, v.data(), v.size() * sizeof(char16_t));
            valor[v.size()] = 0;
            return OK;
        }
        return ERRO_NAO_ENCONTRADO;
    });
}

TVL_EXPORTA int AtualizaMudancasEmEnvelope(int handle, const char16_t* envelope, int reservado, int gravar,
                                           int substituir) {
    return Protegido([&]() -> int {
        Handle* h = Achar(handle);
        if (!h) return ERRO_ESTADO;
        for (const Retirada& r : h->retiradas) {
            for (const ArquivoEnvelope& a : h->envelope.arquivos)
                if (a.nome == r.nome) {
                    if (!GravarArquivo(r.pasta / fs::path(ParaUtf16(a.nome)), a.conteudo, true))
                        return ERRO_GRAVACAO;
                    break;
                }
        }
        h->retiradas.clear();
        if (gravar == 1) {
            const fs::path destino = Caminho(envelope);
            if (destino.empty() || h->envelope.arquivos.empty()) return ERRO_ARGUMENTO;
            std::string dados;
            if (!Montar(h->envelope, dados)) return ERRO_RESUMO;
            if (!GravarArquivo(destino, dados, substituir == 1)) return ERRO_GRAVACAO;
        }
        return OK;
    });
}

// TVLSELO_SEM_VALIDA builds the library without this export (the wrapper's
// tests use that build to see how a missing export is reported).
#ifndef TVLSELO_SEM_VALIDA
TVL_EXPORTA int ValidaEnvelope(const char16_t* envelope) {
    return Protegido([&]() -> int {
        Envelope e;
        return Ler(Caminho(envelope), e);
    });
}
#endif

TVL_EXPORTA int CarregaListaDeArquivos(int handle, const char16_t* envelope) {
    return Protegido([&]() -> int {
        Handle* h = Achar(handle);
        if (!h) return ERRO_ESTADO;
        Envelope e;
        if (Ler(Caminho(envelope), e) != 0) return ERRO_FORMATO;
        h->envelope.arquivos = std::move(e.arquivos);
        h->retiradas.clear();
        return OK;
    });
}

TVL_EXPORTA int CarregaDadosSelo(int handle, const char16_t* envelope) {
    return Protegido([&]() -> int {
        Handle* h = Achar(handle);
        if (!h) return ERRO_ESTADO;
        Envelope e;
        if (Ler(Caminho(envelope), e) != 0) return ERRO_FORMATO;
        h->envelope.selo = std::move(e.selo);
        return OK;
    });
}
