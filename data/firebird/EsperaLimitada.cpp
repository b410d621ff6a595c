#include "data/firebird/EsperaLimitada.h"

#include "data/firebird/Fb.h"

#include <firebird/Interface.h>

#include <ibase.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace sql {

using Relogio = std::chrono::steady_clock;

struct EsperaLimitada::Vigiada {
    Firebird::IAttachment* conexao;
    Relogio::time_point prazo;
    int etapa = 0; // 1: cancelled; 2: socket closed
};

namespace {

// Between the cancel and the closing of the socket: a live server answers a cancel at once.
constexpr auto kAbandono = std::chrono::seconds(2);

// One thread for the process, started on the first watched call; it acts on an attachment
// only while its call is registered, under the same lock that ends the registration.
class Vigia {
public:
    static Vigia& Instancia()
    {
        static Vigia vigia;
        return vigia;
    }

    void Registra(const std::shared_ptr<EsperaLimitada::Vigiada>& v)
    {
        {
            std::lock_guard trava(mutex_);
            if (!thread_.joinable())
                thread_ = std::thread([this] { Executa(); });
            vigiadas_.push_back(v);
        }
        cond_.notify_one();
    }

    void Remove(const std::shared_ptr<EsperaLimitada::Vigiada>& v)
    {
        std::lock_guard trava(mutex_);
        std::erase(vigiadas_, v);
    }

    bool Esgotada(const EsperaLimitada::Vigiada& v)
    {
        std::lock_guard trava(mutex_);
        return v.etapa > 0;
    }

private:
    ~Vigia()
    {
        {
            std::lock_guard trava(mutex_);
            parar_ = true;
        }
        cond_.notify_one();
        if (thread_.joinable())
            thread_.join();
    }

    void Executa()
    {
        std::unique_lock trava(mutex_);
        while (!parar_) {
            if (vigiadas_.empty()) {
                cond_.wait(trava);
                continue;
            }
            const auto proxima = std::min_element(vigiadas_.begin(), vigiadas_.end(),
                                                  [](const auto& a, const auto& b) { return a->prazo < b->prazo; });
            if (Relogio::now() < (*proxima)->prazo) {
                cond_.wait_until(trava, (*proxima)->prazo);
                continue;
            }
            Age(**proxima);
            if ((*proxima)->etapa == 2)
                vigiadas_.erase(proxima);
        }
    }

    // A failed cancel (the call ended meanwhile, a local attachment) changes nothing.
    static void Age(EsperaLimitada::Vigiada& v)
    {
        ++v.etapa;
        v.prazo = Relogio::now() + kAbandono;
        try {
            fb::Status st;
            v.conexao->cancelOperation(&st, v.etapa == 1 ? fb_cancel_raise : fb_cancel_abort);
        } catch (const Firebird::FbException&) {
        }
    }

    std::mutex mutex_;
    std::condition_variable cond_;
    std::vector<std::shared_ptr<EsperaLimitada::Vigiada>> vigiadas_;
    bool parar_ = false;
    std::thread thread_;
};

} // namespace

EsperaLimitada::EsperaLimitada(Firebird::IAttachment* conexao, int segundos)
{
    if (!conexao || segundos <= 0)
        return;
    vigiada_ = std::make_shared<Vigiada>(Vigiada{conexao, Relogio::now() + std::chrono::seconds(segundos)});
    Vigia::Instancia().Registra(vigiada_);
}

EsperaLimitada::~EsperaLimitada()
{
    if (vigiada_)
        Vigia::Instancia().Remove(vigiada_);
}

bool EsperaLimitada::Esgotada() const
{
    return vigiada_ && Vigia::Instancia().Esgotada(*vigiada_);
}

} // namespace sql
