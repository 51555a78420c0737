#pragma once
// An agent of the level's navigation mesh on a scene object. While enabled its position drives
// the object's transform (and, with UpdateRotation, turns it toward where it walks); the crowd
// steers it around props and other agents.
//
// Moved by code: when the owner sets the object's position itself (the player's character walks
// that way), the agent slides there along the mesh instead, so it cannot pass through props or
// leave the level, and the crowd sees it and steers around it. An agent with a destination that
// is moved by code is put there and plans its way on.
//
// Stop: SetIsStopped(true) halts it where it is (it stays enabled and keeps its destination);
// SetIsStopped(false) walks on.

#include "engine/scene/Behaviour.h"

#include <glm/glm.hpp>

namespace Engine {

namespace Navigation {
void Update(float dt);
}

class NavMeshAgent final : public Behaviour {
public:
    NavMeshAgent() = default;
    NavMeshAgent(const NavMeshAgent& other);
    ~NavMeshAgent() override;

    float GetSpeed() const { return _speed; }
    void SetSpeed(float speed);
    float GetRadius() const { return _radius; }
    void SetRadius(float radius);
    float GetHeight() const { return _height; }
    void SetHeight(float height);
    float GetAcceleration() const { return _acceleration; }
    void SetAcceleration(float acceleration);
    // Degrees per second the object turns toward its walking direction.
    float GetAngularSpeed() const { return _angularSpeed; }
    void SetAngularSpeed(float degreesPerSecond) { _angularSpeed = degreesPerSecond; }
    bool GetUpdateRotation() const { return _updateRotation; }
    void SetUpdateRotation(bool update) { _updateRotation = update; }

    // False (and nothing changes) while the agent is not on a mesh.
    bool SetDestination(const glm::vec3& destination);
    glm::vec3 GetDestination() const;
    void ResetPath();
    bool IsStopped() const;
    void SetIsStopped(bool stopped);
    bool IsOnNavMesh() const;
    // Puts the agent at the nearest point of the mesh; false when none is near.
    bool Warp(const glm::vec3& position);
    bool HasPath() const;
    bool HasArrived() const;
    float GetRemainingDistance() const;
    glm::vec3 GetVelocity() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend struct NavigationSync;

    void Place();
    void Remove();
    void ApplyParams();

    float _speed = 3.5f;
    float _radius = 0.4f;
    float _height = 1.8f;
    float _acceleration = 16.0f;
    float _angularSpeed = 120.0f;
    bool _updateRotation = true;
    bool _stopped = false;
    int _agent = -1;  // crowd index; -1 while not placed
    bool _registered = false;
    glm::vec3 _written{0.0f};  // where the agent last put the transform
};

}  // namespace Engine
