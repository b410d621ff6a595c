/*
 * Bounds the time a call on an attachment may block. Each watched call registers two deadlines
 * with one background thread, which sleeps until the nearest, then cancels the call and later
 * aborts the connection. The entry is shared between the guard and the thread, and its stage is
 * read and changed under mutex_. The guard has to end before the attachment does, since the entry
 * holds a bare pointer.
 */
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
    Relogio::time_point cancela;
    Relogio::time_point abandona; // the bound
    int etapa = 0;                // 1: cancelled; 2: socket closed
    Relogio::time_point Proxima() const { return etapa == 0 ? cancela : abandona; }
};

namespace {

// Between the cancel and the closing of the socket: a live server answers a cancel at once.
constexpr auto kAbandono = std::chrono::milliseconds(1000);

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
        // The new call may be due before the one the thread sleeps for, so it is woken to pick the
        // nearest again.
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
            const auto proxima = std::min_element(vigiadas_.begin(), vigiadas_.end(), [](const auto& a, const auto& b) {
                return a->Proxima() < b->Proxima();
            });
            if (Relogio::now() < (*proxima)->Proxima()) {
                cond_.wait_until(trava, (*proxima)->Proxima());
                continue;
            }
            // Runs with the lock held, so Remove, and with it the guard's destructor, waits for a
            // cancel in progress instead of returning while the attachment is in use.
            Age(**proxima);
            // Both stages are spent. The guard still holds the entry, so Esgotada keeps answering
            // true and Remove finds nothing to erase.
            if ((*proxima)->etapa == 2)
                vigiadas_.erase(proxima);
        }
    }

    // A failed cancel (the call ended meanwhile, a local attachment) changes nothing.
    static void Age(EsperaLimitada::Vigiada& v)
    {
        // Advanced before the call, so a cancel that throws is not repeated and the next step is
        // the abort.
        ++v.etapa;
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

EsperaLimitada::EsperaLimitada(Firebird::IAttachment* conexao, std::chrono::milliseconds limite)
{
    if (!conexao)
        return;
    limite = std::max(limite, std::chrono::milliseconds::zero());
    const Relogio::time_point inicio = Relogio::now();
    // The cancel leads the bound by a second, or by half of a short limit: 30000 ms cancels at
    // 29000 and aborts at 30000, while 600 ms cancels at 300 and aborts at 600.
    const auto folga = std::min<std::chrono::milliseconds>(kAbandono, limite / 2);
    vigiada_ = std::make_shared<Vigiada>(Vigiada{conexao, inicio + limite - folga, inicio + limite});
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
