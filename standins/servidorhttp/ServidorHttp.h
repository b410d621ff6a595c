#pragma once
// An HTTP/1.1 server on 127.0.0.1 and an ephemeral port, served by a thread of its own, that
// stands in for the order service (requests with a path) or for a proxy in front of it
// (requests with an absolute address): it records every request byte for byte, answers a
// GET with the service description it was given, and answers each POST as the test's script
// says. It never listens on another address, so nothing a test sends leaves the machine.
// One connection at a time; each answer closes its connection.
#include "standins/servidorhttp/RequisicaoHttp.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace httpsim {

enum class Resposta {
    Ok,          // 200 with the reply body
    FalhaSoap,   // 500 with a SOAP fault whose text is kTextoFalha
    ExigeProxy,  // 407, as a proxy that refuses the credentials
    Silencio,    // no answer until Libera() or the end; the client's time-out decides
    Gotejamento, // 200 whose body comes one byte every 50 ms, longer than any test's time-out
};

inline constexpr const char* kTextoFalha = "Empresa sem pedidos pendentes configurados";

class ServidorHttp {
public:
    ServidorHttp();  // raises std::runtime_error when it cannot listen
    ~ServidorHttp(); // ends every silence and joins the thread
    ServidorHttp(const ServidorHttp&) = delete;
    ServidorHttp& operator=(const ServidorHttp&) = delete;

    int Porta() const { return porta_; }
    // "http://127.0.0.1:<porta>" + caminho.
    QString Url(const QString& caminho) const;

    // The answers to the next POSTs, in order; once used up every POST gets Ok.
    void Roteiro(std::initializer_list<Resposta> respostas);
    void DefineCorpoOk(const QByteArray& corpo);
    // The body of a GET's 200; without one a GET gets 404.
    void DefineDescricao(const QByteArray& descricao);
    // Ends the silences held now and answers the later ones at once (with no bytes).
    void Libera();

    std::vector<RequisicaoHttp> Requisicoes() const;
    // Waits until n requests arrived; false only when the harness's limit passed first.
    bool AguardaRequisicoes(std::size_t n) const;
    // Waits until the client closed n connections that the peer still held (silent or
    // trickling); false only when the harness's limit passed first.
    bool AguardaDesistencias(std::size_t n) const;
    std::size_t Desistencias() const;

private:
    void Atende();
    void AtendeConexao(int conexao);
    bool LeRequisicao(int conexao, RequisicaoHttp& r);
    void Responde(int conexao, const RequisicaoHttp& r);
    // Waits up to ms for the client to close or for the end; true when the client closed.
    bool ClienteDesistiu(int conexao, int ms);

    int escuta_ = -1;
    int despertar_[2] = {-1, -1}; // written to end the thread's waits
    int porta_ = 0;
    std::thread thread_;

    mutable std::mutex mutex_;
    mutable std::condition_variable mudou_;
    bool parar_ = false;
    bool liberado_ = false;
    std::deque<Resposta> roteiro_;
    QByteArray corpoOk_;
    QByteArray descricao_;
    std::vector<RequisicaoHttp> requisicoes_;
    std::size_t desistencias_ = 0;
};

// A port on 127.0.0.1 where nothing listens (taken and given back at once).
int PortaFechada();

} // namespace httpsim
