#pragma once
// What the long-range grid needs of the world it covers: the world implements it, and the grid
// reaches the world's path model of the moment through it.

class PathModel;

class PathModelSource {
public:
    // The world's current path model, made when missing.
    virtual PathModel* GetPathModel() = 0;

protected:
    ~PathModelSource() = default;
};
